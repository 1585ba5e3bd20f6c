/*
 * Shows the shortcut rows in a three-column list that is filled again at each change of the search
 * text. The rows come from m_shortcuts, built with the dialog, so a search only filters them and
 * does not go back to the resources.
 */
#include "app/shortcuts_dialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "app_ids/resource_ids.h"

CShortcutsDialog::CShortcutsDialog(const CResourceTable& resources, QWidget* parent)
    : CDialog(IDD_SHORTCUTS, parent), m_shortcuts(resources) {}

void CShortcutsDialog::CreateControls() {
  SetTemplate(tr("Keyboard Shortcuts"), 440, 260);
  AddStatic(tr("&Search:"), 7, 9, 30, 8);
  QLineEdit* search = AddEdit(IDC_SHORTCUT_SEARCH, 40, 7, 393, 12);
  search->setPlaceholderText(tr("a key or a word, e.g. Ctrl or colour"));
  search->setClearButtonEnabled(true);
  // Connected while m_pList is still null, and ShowMatching does not check the pointer: the
  // field's text must not be set before the list is made below.
  connect(search, &QLineEdit::textChanged, this, &CShortcutsDialog::ShowMatching);

  m_pList = new QTreeWidget(this);
  m_pList->setGeometry(MapDialogRect(7, 24, 426, 210));
  m_pList->setColumnCount(3);
  m_pList->setHeaderLabels({tr("Keys"), tr("What it does"), tr("Where")});
  m_pList->setRootIsDecorated(false);
  m_pList->setAlternatingRowColors(true);
  m_pList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_pList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  m_pList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  // A tree's header stretches its last column by default; with that off, the middle column takes
  // the spare width and "Where" stays as wide as its contents.
  m_pList->header()->setStretchLastSection(false);
  AddControl(IDC_SHORTCUT_LIST, m_pList);
  AddButton(IDOK, tr("Close"), 383, 240, 50, 14, true);
  // Empty text matches each row, so the dialog opens with the full list.
  ShowMatching({});
}

void CShortcutsDialog::ShowMatching(const QString& text) {
  m_pList->clear();
  for (const ShortcutRow& row : m_shortcuts.Matching(text.toStdString())) {
    // The list given as parent owns the item, and the clear() above deletes those of the previous
    // search.
    auto* item = new QTreeWidgetItem(m_pList, {QString::fromStdString(row.keys), QString::fromStdString(row.action),
                                               QString::fromStdString(row.where)});
    // The full action stays readable when its column is too narrow for it.
    item->setToolTip(1, item->text(1));
  }
}
