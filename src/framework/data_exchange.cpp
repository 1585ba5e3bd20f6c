/*
 * Moves values between dialog controls and variables, in either direction, and checks them when
 * the dialog is read back. A dialog lists its DDX and DDV calls once, and m_bSaveAndValidate
 * decides which way each transfer goes. PrepareCtrl notes the control in use so that a check
 * coming right after it knows where to put the focus. The first failure sets m_bFailed, which
 * turns the later transfers and checks into no-ops, so the user sees one message at a time.
 */
#include "framework/data_exchange.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "framework/dialog.h"
#include "framework/modal_service.h"
#include "framework/spin_button_ctrl.h"

namespace {

// Optional sign, then digits only, with spaces allowed around the number.
bool ParseWhole(const std::string& text, bool allowMinus, long long limitLow, long long limitHigh,
                long long& out) {
  std::size_t i = 0;
  std::size_t end = text.size();
  while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    if (negative && !allowMinus) return false;
    ++i;
  }
  // Refuses empty text, blanks and a lone sign.
  if (i == end) return false;
  long long value = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
    // One past the upper limit is let through so that -2147483648 can be read: its digits exceed
    // INT_MAX by one until the sign is applied. Stopping here also keeps long input from
    // overflowing value.
    if (value > limitHigh + 1) return false;  // too long to be a number of this type
  }
  if (negative) value = -value;
  if (value < limitLow || value > limitHigh) return false;
  // Written only on success, so a refused field leaves the caller's variable unchanged.
  out = value;
  return true;
}

}  // namespace

CDataExchange::CDataExchange(CDialog* dlg, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlg) {}

// The id is remembered even if no such control exists.
QWidget* CDataExchange::PrepareCtrl(int id) {
  m_idLastControl = id;
  return m_pDlgWnd->GetDlgItem(id);
}

void CDataExchange::Fail() {
  m_bFailed = true;
  if (QWidget* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  }
}

bool ParseDialogInt(const std::string& text, int& value) {
  long long v = 0;
  if (!ParseWhole(text, true, INT_MIN, INT_MAX, v)) return false;
  value = static_cast<int>(v);
  return true;
}

// A minus sign is refused outright, so even "-0" fails.
bool ParseDialogUInt(const std::string& text, unsigned& value) {
  long long v = 0;
  if (!ParseWhole(text, false, 0, UINT_MAX, v)) return false;
  value = static_cast<unsigned>(v);
  return true;
}

namespace {

// The number fields differ only in how the text is read and what a refusal says.
template <typename T>
void ExchangeNumber(CDataExchange* pDX, int id, T& value,
                    bool (*parse)(const std::string&, T&), const char* refusal) {
  if (pDX->m_bFailed) return;
  auto* edit = qobject_cast<QLineEdit*>(pDX->PrepareCtrl(id));
  if (edit == nullptr) return;
  if (!pDX->m_bSaveAndValidate) {
    edit->setText(QString::number(value));
  } else if (!parse(edit->text().toStdString(), value)) {
    // The message comes first, so that the focus set by Fail is not lost to the box.
    AfxMessageBox(QCoreApplication::translate("CDataExchange", refusal).toStdString(), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  ExchangeNumber(pDX, id, value, &ParseDialogInt, QT_TRANSLATE_NOOP("CDataExchange", "Please enter an integer."));
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value) {
  ExchangeNumber(pDX, id, value, &ParseDialogUInt,
                 QT_TRANSLATE_NOOP("CDataExchange", "Please enter a positive integer."));
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  if (pDX->m_bFailed) return;
  auto* edit = qobject_cast<QLineEdit*>(pDX->PrepareCtrl(id));
  if (edit == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    // The variable is overwritten before a following DDV check runs, so a refused text may already
    // be stored in it.
    value = edit->text().toStdString();
  } else {
    edit->setText(QString::fromStdString(value));
  }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  if (pDX->m_bFailed) return;
  auto* box = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(id));
  if (box == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = box->isChecked() ? 1 : 0;
  } else {
    box->setChecked(value != 0);
  }
}

// Runs in both directions and even after a failure. It bypasses PrepareCtrl, so binding a spin
// control between a field and its check does not redirect the check.
void DDX_Control(CDataExchange* pDX, int id, CSpinButtonCtrl*& ctrl) {
  ctrl = qobject_cast<CSpinButtonCtrl*>(pDX->m_pDlgWnd->GetDlgItem(id));
}

namespace {

template <typename T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal) {
  // Ranges matter only on the way in; values being shown are not checked.
  if (pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  if (value >= minVal && value <= maxVal) return;
  AfxMessageBox(QCoreApplication::translate("CDataExchange", "Please enter an integer between %1 and %2.")
                    .arg(QString::number(minVal), QString::number(maxVal))
                    .toStdString(),
                MB_OK | MB_ICONEXCLAMATION);
  pDX->Fail();
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  CheckRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal) {
  CheckRange(pDX, value, minVal, maxVal);
}

// Finds its field through m_idLastControl, so it must directly follow the DDX_Text call for that
// field.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count) {
  if (pDX->m_bFailed) return;
  auto* edit = qobject_cast<QLineEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl));
  if (!pDX->m_bSaveAndValidate) {
    if (edit) edit->setMaxLength(count);
    return;
  }
  // Counts UTF-16 units, not bytes: "é" is two bytes in the UTF-8 string but counts as one here.
  if (QString::fromStdString(value).size() <= count) return;
  AfxMessageBox(
      QCoreApplication::translate("CDataExchange", "Enter no more than %1 characters.").arg(count).toStdString(),
      MB_OK | MB_ICONEXCLAMATION);
  pDX->Fail();
}
