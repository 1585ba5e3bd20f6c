#pragma once
// The modal dialog that asks the width of a binary picture file (template 132).

#include "framework/dialog.h"

class CSpinButtonCtrl;

class CWidthDialog : public CDialog {
  Q_OBJECT

 public:
  explicit CWidthDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;

  BOOL doNotAskAgain = 0;  // check box 1005
  int enteredWidth = 80;   // edit field 1007, 1 .. 65535

 protected:
  void CreateControls() override;

 private:
  CSpinButtonCtrl* m_pSpin = nullptr;
};
