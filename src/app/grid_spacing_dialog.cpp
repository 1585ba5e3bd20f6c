/*
 * Asks for one whole number through an edit field paired with a spin button. The same two
 * CGridOverlay limits bound the spin's range and the check in DoDataExchange.
 */
#include "app/grid_spacing_dialog.h"

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/spin_button_ctrl.h"
#include "view_renderer/grid_overlay.h"

CGridSpacingDialog::CGridSpacingDialog(QWidget* parent) : CDialog(IDD_GRID_SPACING, parent) {}

void CGridSpacingDialog::CreateControls() {
  SetTemplate(tr("Grid Spacing"), 200, 62);
  AddStatic(tr("A line every"), 7, 9, 45, 10);
  AddEdit(IDC_GRID_SPACING, 55, 7, 35, 14);
  AddSpin(IDC_GRID_SPACING_SPIN, IDC_GRID_SPACING, 90, 7, 11, 14)
      ->SetRange32(CGridOverlay::kMinSpacing, CGridOverlay::kMaxSpacing);
  AddStatic(tr("cells, across and down."), 105, 9, 90, 10);
  AddButton(IDOK, tr("OK"), 88, 40, 50, 14, true);
  AddButton(IDCANCEL, tr("Cancel"), 143, 40, 50, 14);
}

void CGridSpacingDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_GRID_SPACING, spacing);
  // Has to follow DDX_Text, as it checks the number which that call has just moved into spacing.
  DDV_MinMaxInt(pDX, spacing, CGridOverlay::kMinSpacing, CGridOverlay::kMaxSpacing);
}
