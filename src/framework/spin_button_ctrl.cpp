/*
 * Turns clicks on two arrow buttons, and Up/Down key presses caught in the buddy field, into
 * changes of the number shown there. Both go through Step, which reads the position with GetPos32
 * and writes it back with SetPos32. The position is not stored here: the buddy's text is the one
 * copy, so typed digits count from the next read on.
 */
#include "framework/spin_button_ctrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "framework/data_exchange.h"

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_pUp = new QToolButton(this);
  m_pDown = new QToolButton(this);
  m_pUp->setArrowType(Qt::UpArrow);
  m_pDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {m_pUp, m_pDown}) {
    // A held arrow repeats its clicked signal, so it keeps stepping. Without focus of their own,
    // the buttons leave the keyboard in the buddy.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  connect(m_pUp, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CSpinButtonCtrl::SetBuddy(QLineEdit* buddy) {
  if (m_pBuddy) m_pBuddy->removeEventFilter(this);
  m_pBuddy = buddy;
  if (m_pBuddy) m_pBuddy->installEventFilter(this);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_nLower;
  upper = m_nUpper;
}

// std::clamp needs its bounds in order, hence lo and hi. With range 10 to 20, "25" gives 20 and
// unreadable text gives 10.
int CSpinButtonCtrl::GetPos32() const {
  const int lo = std::min(m_nLower, m_nUpper);
  const int hi = std::max(m_nLower, m_nUpper);
  int value = m_nLower;
  if (m_pBuddy && !ParseDialogInt(m_pBuddy->text().toStdString(), value)) value = m_nLower;
  return std::clamp(value, lo, hi);
}

void CSpinButtonCtrl::SetPos32(int pos) {
  const int lo = std::min(m_nLower, m_nUpper);
  const int hi = std::max(m_nLower, m_nUpper);
  // A plain number, without thousands separators.
  if (m_pBuddy) m_pBuddy->setText(QString::number(std::clamp(pos, lo, hi)));
}

void CSpinButtonCtrl::Step(int direction) {
  // Up moves towards the upper end of the range, whichever way round the range is.
  const int towardsUpper = m_nUpper >= m_nLower ? direction : -direction;
  // Widened because INT_MAX + 1 would overflow an int.
  const long long next = static_cast<long long>(GetPos32()) + towardsUpper;
  SetPos32(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
  if (m_pBuddy) m_pBuddy->selectAll();
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_pBuddy && e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down) {
      Step(ke->key() == Qt::Key_Up ? +1 : -1);
      // Consumes the key, so the line edit never acts on it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}
