#pragma once
// Dialog data exchange: moving values between a dialog's fields and its controls, and
// checking them on the way in. A failed conversion or check shows its message, gives
// the control the focus and marks the exchange failed; every later step of the same
// exchange then does nothing.

#include <string>

class CDialog;
class CSpinButtonCtrl;
class QWidget;

class CDataExchange {
 public:
  CDataExchange(CDialog* dlg, bool saveAndValidate);

  // The control with id, remembered as the one a following check refers to.
  QWidget* PrepareCtrl(int id);
  // Shows nothing itself: focuses the last prepared control and marks the failure.
  void Fail();

  bool m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  bool m_bFailed = false;
  int m_idLastControl = 0;
};

// Edit field <-> integer. Refuses text that is not a whole number: "Please enter an
// integer." (signed) or "Please enter a positive integer." (unsigned).
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
// Edit field <-> text.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// Check box <-> 0 / 1.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// Binds the spin control with id to ctrl.
void DDX_Control(CDataExchange* pDX, int id, CSpinButtonCtrl*& ctrl);

// On the way in: "Please enter an integer between %1 and %2." when out of range.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);
// On the way out: limits the edit field to count characters; on the way in refuses more.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int count);

// The whole-number parsers behind DDX_Text (spaces around the number are allowed).
bool ParseDialogInt(const std::string& text, int& value);
bool ParseDialogUInt(const std::string& text, unsigned& value);
