#pragma once
// The modal dialog of Start Server: alias, port, the file the session is recorded to
// (none when empty), and whether spectators get a web page on a port of its own. The
// caller sets the fields, runs DoModal and reads them back after
// IDOK.

#include <string>

#include "app_ids/resource_ids.h"
#include "framework/dialog.h"

class CSpinButtonCtrl;

class CServerOptionsDialog : public CDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxAliasChars = 30;
  static constexpr unsigned kMinPort = 0;
  static constexpr unsigned kMaxPort = 65535;

  // parent: the window the dialog is about, which it opens over.
  explicit CServerOptionsDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;

  CSpinButtonCtrl* m_spinPort = nullptr;  // bound to IDC_PORT_SPIN
  unsigned m_nPort = 700;                 // IDC_PORT
  std::string m_strAlias;                 // IDC_ALIAS
  std::string m_strRecordFile;            // IDC_RECORD_FILE
  int m_bWebPage = 0;                     // IDC_WEB_PAGE
  unsigned m_nWebPort = 8080;             // IDC_WEB_PORT

 protected:
  void CreateControls() override;
};
