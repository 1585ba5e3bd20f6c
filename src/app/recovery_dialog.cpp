/*
 * Shows the given items as ticked rows and hands the ticks back through chosen. Row i, m_items[i]
 * and chosen[i] stand for the same picture throughout, so the rows must stay in the order they
 * were given. The caller reads chosen together with the answer from DoModal.
 */
#include "app/recovery_dialog.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "app_ids/resource_ids.h"
#include "framework/data_exchange.h"

// chosen takes its size before items is moved from; it is declared ahead of m_items, and that
// order has to stay.
CRecoveryDialog::CRecoveryDialog(std::vector<Item> items, QWidget* parent)
    : CDialog(IDD_RECOVERY, parent), chosen(items.size(), true), m_items(std::move(items)) {}

void CRecoveryDialog::CreateControls() {
  SetTemplate(tr("Recover Pictures"), 300, 170);
  const std::size_t count = m_items.size();
  QLabel* question = AddStatic(
      (count == 1 ? tr("Recover %1 picture from a crash?") : tr("Recover %1 pictures from a crash?")).arg(count), 7, 7,
      286, 10);
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  AddStatic((count == 1 ? tr("Quorvel ended before this picture was saved.")
                        : tr("Quorvel ended before these pictures were saved.")) +
                " " +
                tr("Recover opens the ticked ones as unsaved windows, Discard deletes them; Later keeps them all for "
                   "the next start, and the unticked ones are kept either way."),
            7, 20, 286, 26);

  m_pList = new QTreeWidget(this);
  m_pList->setGeometry(MapDialogRect(7, 48, 286, 96));
  m_pList->setColumnCount(2);
  m_pList->setHeaderLabels({tr("Picture"), tr("Last kept")});
  m_pList->setRootIsDecorated(false);
  m_pList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_pList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  m_pList->header()->setStretchLastSection(false);
  for (const Item& item : m_items) {
    auto* row = new QTreeWidgetItem(m_pList, {QString::fromStdString(item.name), QString::fromStdString(item.written)});
    row->setToolTip(0, row->text(0));
    row->setCheckState(0, Qt::Checked);
  }
  AddControl(IDC_RECOVERY_LIST, m_pList);

  AddButton(IDOK, tr("Recover"), 133, 150, 50, 14, true);
  QPushButton* discard = AddButton(IDC_RECOVERY_DISCARD, tr("Discard"), 188, 150, 50, 14);
  // Discard needs the ticks as much as Recover does, so it reads them into chosen itself before
  // closing with its own id.
  connect(discard, &QPushButton::clicked, this, [this] {
    if (UpdateData(TRUE)) EndDialog(IDC_RECOVERY_DISCARD);
  });
  AddButton(IDCANCEL, tr("Later"), 243, 150, 50, 14);
}

// Works only towards chosen, as CreateControls has already set the ticks. Without a list yet,
// chosen keeps its initial state of all true.
void CRecoveryDialog::DoDataExchange(CDataExchange* pDX) {
  if (!pDX->m_bSaveAndValidate || m_pList == nullptr) return;
  for (int i = 0; i < m_pList->topLevelItemCount() && static_cast<std::size_t>(i) < chosen.size(); ++i)
    chosen[static_cast<std::size_t>(i)] = m_pList->topLevelItem(i)->checkState(0) == Qt::Checked;
}
