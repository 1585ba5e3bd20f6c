#pragma once
// The modal dialog in which the user names the server to join: alias, address and port.
// The caller sets the three fields, runs DoModal and reads them back after IDOK.

#include <string>

#include "app_ids/resource_ids.h"
#include "framework/dialog.h"

class CSpinButtonCtrl;

class CClientOptionsDialog : public CDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxAliasChars = 50;
  static constexpr unsigned kMinPort = 0;
  static constexpr unsigned kMaxPort = 65535;

  // parent: the window the dialog is about, which it opens over.
  explicit CClientOptionsDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;

  CSpinButtonCtrl* m_spinPort = nullptr;  // bound to IDC_PORT_SPIN
  std::string m_strAlias;                 // IDC_ALIAS
  unsigned m_nPort = 700;                 // IDC_PORT
  std::string m_strAddress;               // IDC_ADDRESS

 protected:
  void CreateControls() override;
};
