#include "app/about_dlg.h"

#include "app/resource_ids.h"
#include "framework/command_ids.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent) {}

void CAboutDlg::CreateControls() {
  SetTemplate("About Quorvel", 235, 55);
  AddButton(IDOK, "OK", 178, 7, 50, 14, true);
}
