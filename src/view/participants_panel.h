#pragma once
// The participants of a shared picture as a list: alias, colour, cursor position and
// whether idle. A peer that speaks only the original records is a guest, without a
// cursor.

#include <QWidget>

#include "core/presence.h"

class CTextPalette;
class QTreeWidget;

class CParticipantsPanel : public QWidget {
  Q_OBJECT

 public:
  enum Column { kAlias, kColour, kPosition, kIdle, kColumns };

  explicit CParticipantsPanel(QWidget* parent = nullptr);

  // Lists presence's participants, coloured by palette; null lists nobody.
  void Show(const CPresence* presence, const CTextPalette* palette);
  QTreeWidget* List() const { return m_pList; }

 private:
  QTreeWidget* m_pList;
};
