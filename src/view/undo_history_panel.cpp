/*
 * Shows undo steps as list rows, rebuilt from scratch by Show, and turns a click into StepChosen.
 * A row's number equals the count of steps done there, so neither direction needs a lookup.
 */
#include "view/undo_history_panel.h"

#include <QListWidget>
#include <QPalette>
#include <QVBoxLayout>

CUndoHistoryPanel::CUndoHistoryPanel(QWidget* parent) : QWidget(parent), m_pList(new QListWidget(this)) {
  // The picture keeps the keys; the list is for the mouse.
  setFocusPolicy(Qt::NoFocus);
  m_pList->setFocusPolicy(Qt::NoFocus);
  m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_pList);
  // itemClicked comes from the mouse, so setCurrentItem in Show sends no StepChosen back.
  connect(m_pList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit StepChosen(static_cast<std::size_t>(m_pList->row(item))); });
}

void CUndoHistoryPanel::Show(const std::vector<std::string>& names, std::size_t done) {
  m_pList->clear();
  m_pList->addItem(tr("Start"));
  for (const std::string& name : names) m_pList->addItem(QString::fromStdString(name));
  const QColor ahead = palette().color(QPalette::Disabled, QPalette::Text);
  // With 5 names and done 2, rows 3 to 5 are greyed.
  for (int row = static_cast<int>(done) + 1; row < m_pList->count(); ++row) m_pList->item(row)->setForeground(ahead);
  // A done beyond the last row gives null here, and no row is marked.
  if (QListWidgetItem* current = m_pList->item(static_cast<int>(done))) {
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    m_pList->setCurrentItem(current);
    m_pList->scrollToItem(current);
  }
}
