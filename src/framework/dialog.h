#pragma once
// A modal dialog of our own with data exchange. A derived dialog builds its controls in
// CreateControls (positions in dialog units, controls registered under their ids),
// exchanges its fields in DoDataExchange, and is shown with DoModal through the modal
// service. OK runs the exchange with validation and closes only when it succeeds.

#include <QDialog>
#include <QRect>
#include <map>
#include <string>

#include "base/types.h"
#include "framework/command_ids.h"

class CDataExchange;
class CSpinButtonCtrl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CDialog(unsigned templateId, QWidget* parent = nullptr);
  ~CDialog() override;

  unsigned GetTemplateId() const { return m_nIDTemplate; }

  // Through the modal service: IDOK, IDCANCEL or what EndDialog was given.
  int DoModal();

  // Builds the controls once; the modal service calls it before OnInitDialog.
  void EnsureCreated();
  // Fills the controls from the fields (UpdateData(FALSE)); TRUE.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX);
  // saveAndValidate: controls to fields with the checks; otherwise fields to controls.
  // FALSE when a check failed (its message has been shown, the field has the focus).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();  // EndDialog(IDCANCEL)
  void EndDialog(int result);
  bool IsEnded() const { return m_bEnded; }
  int GetResult() const { return m_nResult; }

  QWidget* GetDlgItem(int id) const;  // null when no control has id
  // Clicks button id as the user would (IDOK runs OnOK, IDCANCEL OnCancel).
  void ClickButton(int id);

  // Dialog units to pixels, from the dialog font's average character size.
  QRect MapDialogRect(int x, int y, int w, int h) const;

 protected:
  virtual void CreateControls();

  // Builders for CreateControls; positions and sizes in dialog units.
  void SetTemplate(const QString& caption, int widthDu, int heightDu);
  // A label with a mnemonic ("A&lias:") gives the focus to the next control added, as
  // a dialog's static text does; it shows the letter underlined, not the '&'.
  QLabel* AddStatic(const QString& text, int x, int y, int w, int h);
  QLineEdit* AddEdit(int id, int x, int y, int w, int h);
  QCheckBox* AddCheckBox(int id, const QString& text, int x, int y, int w, int h);
  QPushButton* AddButton(int id, const QString& text, int x, int y, int w, int h, bool isDefault = false);
  // A spin control at the right edge of its buddy edit field buddyId.
  CSpinButtonCtrl* AddSpin(int id, int buddyId, int x, int y, int w, int h);
  void AddControl(int id, QWidget* control);

  void accept() override;  // Enter on the default button
  void reject() override;  // Escape and the close box

 private:
  unsigned m_nIDTemplate;
  bool m_bCreated = false;
  bool m_bEnded = false;
  int m_nResult = IDCANCEL;
  std::map<int, QWidget*> m_controls;
  QLabel* m_pMnemonicLabel = nullptr;  // waits for the control it names
};
