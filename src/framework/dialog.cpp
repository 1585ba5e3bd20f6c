/*
 * Gives dialogs a resource-template style on top of QDialog: controls are placed in dialog units
 * and looked up by number. DoModal hands the dialog to the modal service, and UpdateData runs the
 * derived class's DoDataExchange to fill the controls or read them back. Buttons and Qt's own
 * accept and reject all lead to OnOK or OnCancel, which finish through EndDialog.
 */
#include "framework/dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/data_exchange.h"
#include "framework/modal_service.h"
#include "framework/spin_button_ctrl.h"

CDialog::CDialog(unsigned templateId, QWidget* parent) : QDialog(parent), m_nIDTemplate(templateId) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
  // Clears the previous outcome so the same object can be run again; until EndDialog says
  // otherwise the result is cancel.
  m_bEnded = false;
  m_nResult = IDCANCEL;
  return CModalService::Get().RunDialog(*this);
}

void CDialog::EnsureCreated() {
  if (m_bCreated) return;
  // Set before the call, so a nested EnsureCreated does not build the controls twice.
  m_bCreated = true;
  CreateControls();
}

void CDialog::CreateControls() {}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return 1;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate != 0);
  DoDataExchange(&dx);
  return dx.m_bFailed ? 0 : 1;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the dialog stays open on the failed field
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  m_bEnded = true;
  m_nResult = result;
  // Calls done directly; going through accept or reject would lead back into OnOK or OnCancel.
  QDialog::done(result);
}

void CDialog::accept() { OnOK(); }

// Qt calls this for the Escape key, so that path also reaches an overridden OnCancel.
void CDialog::reject() { OnCancel(); }

QWidget* CDialog::GetDlgItem(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// OK and Cancel work even in a dialog without such buttons.
void CDialog::ClickButton(int id) {
  if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id))) {
    button->click();
  } else if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  }
}

QRect CDialog::MapDialogRect(int x, int y, int w, int h) const {
  // A horizontal dialog unit is a quarter of the average character width, a vertical
  // one an eighth of the character height.
  const QFontMetrics fm(font());
  const int cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The sample has 52 letters. If it is 364 pixels wide, the average is 7 and a unit is 1.75, so
  // 40 units make 70 pixels.
  const double unitX = cx / 52.0 / 4.0;
  const double unitY = fm.height() / 8.0;
  return QRect(qRound(x * unitX), qRound(y * unitY), qRound(w * unitX), qRound(h * unitY));
}

void CDialog::SetTemplate(const QString& caption, int widthDu, int heightDu) {
  setWindowTitle(caption);
  setFixedSize(MapDialogRect(0, 0, widthDu, heightDu).size());
}

void CDialog::AddControl(int id, QWidget* control) {
  m_controls[id] = control;
  // A label with a mnemonic waits for the next control added, so it must be created just before
  // the control it names.
  if (m_pMnemonicLabel != nullptr) {
    m_pMnemonicLabel->setBuddy(control);
    m_pMnemonicLabel = nullptr;
  }
}

QLabel* CDialog::AddStatic(const QString& text, int x, int y, int w, int h) {
  auto* label = new QLabel(text, this);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(MapDialogRect(x, y, w, h));
  // Qt draws a mnemonic only for a label with a buddy; without one it shows the '&'.
  const qsizetype amp = text.indexOf('&');
  // A doubled "&&" stands for a literal ampersand and needs no buddy.
  if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != '&') m_pMnemonicLabel = label;
  return label;
}

QLineEdit* CDialog::AddEdit(int id, int x, int y, int w, int h) {
  auto* edit = new QLineEdit(this);
  edit->setGeometry(MapDialogRect(x, y, w, h));
  AddControl(id, edit);
  return edit;
}

QCheckBox* CDialog::AddCheckBox(int id, const QString& text, int x, int y, int w, int h) {
  auto* box = new QCheckBox(text, this);
  box->setGeometry(MapDialogRect(x, y, w, h));
  AddControl(id, box);
  return box;
}

QPushButton* CDialog::AddButton(int id, const QString& text, int x, int y, int w, int h, bool isDefault) {
  auto* button = new QPushButton(text, this);
  button->setGeometry(MapDialogRect(x, y, w, h));
  button->setDefault(isDefault);
  // Qt makes dialog buttons auto-default, which would let Enter press whichever has the focus.
  button->setAutoDefault(isDefault);
  if (id == IDOK) connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
  if (id == IDCANCEL) connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
  AddControl(id, button);
  return button;
}

CSpinButtonCtrl* CDialog::AddSpin(int id, int buddyId, int x, int y, int w, int h) {
  auto* spin = new CSpinButtonCtrl(this);
  QRect rect = MapDialogRect(x, y, w, h);
  // The buddy must already have been added; otherwise the spin control stays at the given
  // rectangle.
  if (auto* buddy = qobject_cast<QLineEdit*>(GetDlgItem(buddyId))) {
    // The spin control moves inside its buddy's right edge; the field gives up the room.
    QRect b = buddy->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. An edit at 10, 50 wide, with a
    // 12-wide spin: the spin starts at 59 + 1 - 12 = 48 and the edit shrinks to 38.
    rect = QRect(b.right() + 1 - rect.width(), b.top(), rect.width(), b.height());
    b.setWidth(b.width() - rect.width());
    buddy->setGeometry(b);
    spin->SetBuddy(buddy);
  }
  spin->setGeometry(rect);
  AddControl(id, spin);
  return spin;
}
