/*
 * Lays out the form for starting a server and moves its values between controls and members.
 * CreateControls also ties the web port field to the check box by a signal, so the field follows
 * the box without help from DoDataExchange. Both methods address the inputs by the same IDs.
 */
#include "net_dialogs/server_options_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/spin_button_ctrl.h"

CServerOptionsDialog::CServerOptionsDialog(QWidget* parent) : CDialog(IDD_SERVER_OPTIONS, parent) {}

void CServerOptionsDialog::CreateControls() {
  SetTemplate(tr("Server Options"), 232, 149);
  AddStatic(tr("To start a server, you must specify what port to transfer data through.  The port must "
               "be available, and must be different for every Quorvel server that you start."),
            7, 7, 218, 27);
  // The letters marked with & differ across the whole form (L, P, R, W, E, A); a new label needs
  // one that is still free.
  AddStatic(tr("A&lias:"), 7, 42, 44, 8);
  AddEdit(IDC_ALIAS, 55, 40, 170, 14);
  AddStatic(tr("&Port:"), 7, 60, 44, 8);
  AddEdit(IDC_PORT, 55, 58, 60, 14);
  AddSpin(IDC_PORT_SPIN, IDC_PORT, 115, 58, 11, 14);
  AddStatic(tr("&Record to:"), 7, 78, 44, 8);
  AddEdit(IDC_RECORD_FILE, 55, 76, 170, 14);
  QCheckBox* webPage = AddCheckBox(IDC_WEB_PAGE, tr("&Web page for spectators"), 7, 96, 110, 10);
  AddStatic(tr("W&eb port:"), 7, 112, 44, 8);
  QLineEdit* webPort = AddEdit(IDC_WEB_PORT, 55, 110, 60, 14);
  // The port matters only with the page; the box is set from m_bWebPage after this.
  webPort->setEnabled(false);
  // toggled is emitted only when the state changes, so a box that stays unticked sends nothing and
  // the field keeps the disabled state set above.
  QObject::connect(webPage, &QCheckBox::toggled, webPort, &QWidget::setEnabled);
  AddButton(IDOK, tr("OK"), 119, 130, 50, 14, true);
  AddButton(IDCANCEL, tr("C&ancel"), 175, 130, 50, 14);
}

void CServerOptionsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PORT_SPIN, m_spinPort);
  DDX_Text(pDX, IDC_PORT, m_nPort);
  DDV_MinMaxUInt(pDX, m_nPort, kMinPort, kMaxPort);
  DDX_Text(pDX, IDC_ALIAS, m_strAlias);
  DDV_MaxChars(pDX, m_strAlias, kMaxAliasChars);
  DDX_Text(pDX, IDC_RECORD_FILE, m_strRecordFile);
  DDX_Check(pDX, IDC_WEB_PAGE, m_bWebPage);
  DDX_Text(pDX, IDC_WEB_PORT, m_nWebPort);
  // Runs whether or not the page is ticked, so the web port has to be in range even while its
  // field is disabled.
  DDV_MinMaxUInt(pDX, m_nWebPort, kMinPort, kMaxPort);
  if (m_spinPort != nullptr) m_spinPort->SetRange32(static_cast<int>(kMinPort), static_cast<int>(kMaxPort));
}
