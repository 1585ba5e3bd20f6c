/*
 * Lays out a fixed form and moves its three values between the controls and public members.
 * CreateControls gives each input an ID, and DoDataExchange finds it again by that ID. A field
 * added to one has to be added to the other.
 */
#include "net_dialogs/client_options_dialog.h"

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/spin_button_ctrl.h"

CClientOptionsDialog::CClientOptionsDialog(QWidget* parent) : CDialog(IDD_CLIENT_OPTIONS, parent) {}

void CClientOptionsDialog::CreateControls() {
  SetTemplate(tr("Client Options"), 232, 116);
  AddStatic(tr("To connect to a server, you must specify the IP address where the server is running, "
               "and the PORT it is running on.  Your Alias will allow people to identify you."),
            7, 7, 218, 27);
  AddStatic(tr("A&lias:"), 7, 42, 44, 8);
  AddEdit(IDC_ALIAS, 55, 40, 170, 14);
  AddStatic(tr("IP Address:"), 7, 60, 44, 8);
  AddEdit(IDC_ADDRESS, 55, 58, 170, 14);
  AddStatic(tr("&Port:"), 7, 78, 44, 8);
  AddEdit(IDC_PORT, 55, 76, 60, 14);
  // Sits flush against the port field, whose right edge is at 55 + 60 = 115.
  AddSpin(IDC_PORT_SPIN, IDC_PORT, 115, 76, 11, 14);
  AddButton(IDOK, tr("OK"), 119, 95, 50, 14, true);
  AddButton(IDCANCEL, tr("C&ancel"), 175, 95, 50, 14);
}

void CClientOptionsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PORT_SPIN, m_spinPort);
  DDX_Text(pDX, IDC_ALIAS, m_strAlias);
  DDV_MaxChars(pDX, m_strAlias, kMaxAliasChars);
  DDX_Text(pDX, IDC_PORT, m_nPort);
  DDV_MinMaxUInt(pDX, m_nPort, kMinPort, kMaxPort);
  DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
  // The pointer starts out null and is bound by DDX_Control above, so this has to stay after that
  // call.
  if (m_spinPort != nullptr) m_spinPort->SetRange32(static_cast<int>(kMinPort), static_cast<int>(kMaxPort));
}
