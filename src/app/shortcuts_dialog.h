#pragma once
// Help > Keyboard Shortcuts: every key and what it does (CShortcutList), with a search
// field that narrows the list as one types, and a Close button.

#include "app/shortcut_list.h"
#include "framework/dialog.h"

class QTreeWidget;

class CShortcutsDialog : public CDialog {
  Q_OBJECT

 public:
  explicit CShortcutsDialog(const CResourceTable& resources, QWidget* parent = nullptr);

  // Shows the rows that match text, as typing it into the search field does.
  void ShowMatching(const QString& text);
  QTreeWidget* GetList() const { return m_pList; }

 protected:
  void CreateControls() override;

 private:
  CShortcutList m_shortcuts;
  QTreeWidget* m_pList = nullptr;
};
