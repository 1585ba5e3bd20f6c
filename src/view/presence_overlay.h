#pragma once
// The others in a shared picture as the canvas shows them: each participant's cursor as
// a frame around its cell and its selection as a tinted frame, in the participant's
// colour, with its alias on a label beside the cursor. Painted over the picture after
// it, never into it, so nothing of it reaches an export or a printout.

#include <QFont>
#include <QRect>
#include <QRegion>
#include <functional>

#include "core/presence.h"

class CTextPalette;
class QPainter;

class CPresenceOverlay {
 public:
  // Where a rectangle of cells lies, in the pixels the painter draws in.
  using CellsToPixels = std::function<QRect(const CellRect&)>;

  CPresenceOverlay(const CPresence& presence, const CTextPalette& palette, QFont font,
                   CellsToPixels cellsToPixels);

  void Paint(QPainter& painter) const;
  // Every pixel Paint may touch, so that a move repaints the old place and the new.
  QRegion Area() const;

  // The label's rectangle beside the cursor of participant (for tests and the layout).
  QRect LabelRect(const CPresence::Participant& participant) const;
  QColor Colour(const CPresence::Participant& participant) const;
  static bool HasCursor(const CPresence::Participant& participant) {
    return !participant.guest && participant.col >= 0 && participant.row >= 0;
  }
  static bool HasSelection(const CPresence::Participant& participant) {
    const CellRect& s = participant.selection;
    return !participant.guest && s.right > s.left && s.bottom > s.top;
  }

 private:
  QRect CursorRect(const CPresence::Participant& participant) const;

  const CPresence& m_presence;
  const CTextPalette& m_palette;
  QFont m_font;
  CellsToPixels m_cellsToPixels;
};
