/*
 * Asks for a width through an edit field with a spin button, and for whether to ask again. Both
 * answers end up in public members for the caller to read; the class itself does nothing further
 * with doNotAskAgain.
 */
#include "app/width_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/spin_button_ctrl.h"

CWidthDialog::CWidthDialog(QWidget* parent) : CDialog(IDD_WIDTH_DIALOG, parent) {}

void CWidthDialog::CreateControls() {
  SetTemplate(tr("Enter the width of the Binary file"), 248, 95);
  AddStatic(tr("The binary file you requested to open does not contain information about how wide "
               "the picture is.  Please enter the width (in characters) of the picture:"),
            5, 5, 235, 27);
  AddStatic(tr("Width of Binary Picture"), 5, 35, 73, 14);
  AddEdit(IDC_WIDTH, 85, 35, 40, 14);
  // Placed against the edit's right side: 85 + 40 = 125.
  m_pSpin = AddSpin(IDC_WIDTH_SPIN, IDC_WIDTH, 125, 35, 11, 14);
  // The arrows step within the widths that OK accepts.
  m_pSpin->SetRange32(1, 65535);
  AddCheckBox(IDC_DO_NOT_ASK, tr("Do not ask me again, use above as default"), 15, 60, 151, 10);
  AddButton(IDOK, tr("OK"), 135, 75, 50, 14, true);
  AddButton(IDCANCEL, tr("Cancel"), 190, 75, 50, 14);
}

void CWidthDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_DO_NOT_ASK, doNotAskAgain);
  DDX_Text(pDX, IDC_WIDTH, enteredWidth);
  // The same limits as SetRange32 above, and to be changed together with them: the arrows bound
  // only their own steps, while this checks a typed number.
  DDV_MinMaxInt(pDX, enteredWidth, 1, 65535);
}
