#pragma once
// The modal dialog of Start Server: alias and port. The caller sets the alias, runs
// DoModal and reads alias and port back after IDOK.

#include <string>

#include "app/resource_ids.h"
#include "framework/dialog.h"

class CSpinButtonCtrl;

class CServerOptionsDialog : public CDialog {
 public:
  static constexpr int kMaxAliasChars = 30;
  static constexpr unsigned kMinPort = 0;
  static constexpr unsigned kMaxPort = 65535;

  CServerOptionsDialog();

  void DoDataExchange(CDataExchange* pDX) override;

  CSpinButtonCtrl* m_spinPort = nullptr;  // bound to IDC_PORT_SPIN
  unsigned m_nPort = 700;                 // IDC_PORT
  std::string m_strAlias;                 // IDC_ALIAS

 protected:
  void CreateControls() override;
};
