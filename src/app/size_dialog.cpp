/*
 * Lays out two number fields with OK and Cancel, and ties them to the public members width and
 * height, through which the caller gives and gets the size.
 */
#include "app/size_dialog.h"

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"

CSizeDialog::CSizeDialog(QWidget* parent) : CDialog(IDD_CANVAS_SIZE, parent) {}

void CSizeDialog::CreateControls() {
  // Positions must fit this 180 by 92 template: Cancel ends at 125 + 50 = 175.
  SetTemplate(tr("Picture Size"), 180, 92);
  AddStatic(tr("The cells are kept from the top-left; new cells are blank."), 5, 5, 170, 20);
  AddStatic(tr("&Width:"), 5, 30, 50, 14);
  AddEdit(IDC_CANVAS_WIDTH, 60, 28, 50, 14);
  AddStatic(tr("&Height:"), 5, 48, 50, 14);
  AddEdit(IDC_CANVAS_HEIGHT, 60, 46, 50, 14);
  AddButton(IDOK, tr("OK"), 70, 72, 50, 14, true);
  AddButton(IDCANCEL, tr("Cancel"), 125, 72, 50, 14);
}

void CSizeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_CANVAS_WIDTH, width);
  // Each range check comes right after the exchange of the field it is about.
  DDV_MinMaxInt(pDX, width, 1, 65535);
  DDX_Text(pDX, IDC_CANVAS_HEIGHT, height);
  DDV_MinMaxInt(pDX, height, 1, 65535);
}
