/*
 * Lays out the reference image dialog and moves its values between the controls and the members.
 * CreateControls builds the controls and wires two buttons: Browse puts a chosen file name in the
 * edit field, Remove ends the dialog. DoDataExchange ties the fields to path and opacity and
 * checks the percentage.
 */
#include "app/reference_image_dialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "app_ids/resource_ids.h"
#include "core/format_registry.h"
#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/file_dialog.h"
#include "framework/spin_button_ctrl.h"

CReferenceImageDialog::CReferenceImageDialog(QWidget* parent) : CDialog(IDD_REFERENCE_IMAGE, parent) {}

void CReferenceImageDialog::CreateControls() {
  SetTemplate(tr("Reference Image"), 240, 94);
  AddStatic(tr("An image to draw after, shown under this window's picture only: it is never saved, "
               "exported or sent."),
            7, 7, 226, 18);
  AddStatic(tr("&Image:"), 7, 32, 44, 10);
  AddEdit(IDC_REFERENCE_FILE, 55, 30, 125, 14);
  QPushButton* browse = AddButton(IDC_REFERENCE_BROWSE, tr("&Browse..."), 183, 30, 50, 14);
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  AddStatic(tr("&Picture:"), 7, 52, 44, 10);
  AddEdit(IDC_REFERENCE_OPACITY, 55, 50, 30, 14);
  AddSpin(IDC_REFERENCE_OPACITY_SPIN, IDC_REFERENCE_OPACITY, 85, 50, 11, 14)->SetRange32(0, 100);
  AddStatic(tr("% over the image"), 100, 52, 80, 10);
  AddButton(IDOK, tr("OK"), 73, 73, 50, 14, true);
  QPushButton* remove = AddButton(IDC_REFERENCE_REMOVE, tr("&Remove"), 128, 73, 50, 14);
  // Remove answers with its own id instead of IDOK, which is how the caller tells taking the image
  // away from showing one.
  connect(remove, &QPushButton::clicked, this, [this] { EndDialog(IDC_REFERENCE_REMOVE); });
  AddButton(IDCANCEL, tr("Cancel"), 183, 73, 50, 14);
}

void CReferenceImageDialog::OnBrowse() {
  auto* field = qobject_cast<QLineEdit*>(GetDlgItem(IDC_REFERENCE_FILE));
  const QString now = field != nullptr ? field->text() : QString();
  CFileDialog dlg(
      true, {}, {}, OFN_FILEMUSTEXIST,
      tr("Images (*.png;*.jpg;*.jpeg)").toStdString() + "|*.png;*.jpg;*.jpeg|" + CFormatRegistry::AllFiles());
  dlg.m_strTitle = tr("Reference Image").toStdString();
  if (!now.isEmpty()) dlg.m_strInitialDir = QFileInfo(now).absolutePath().toStdString();
  // Only the field changes here; path follows when DoDataExchange runs, and a cancelled file
  // dialog leaves both alone.
  if (dlg.DoModal() == IDOK && field != nullptr) field->setText(QString::fromStdString(dlg.GetPathName()));
}

void CReferenceImageDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_REFERENCE_FILE, path);
  DDX_Text(pDX, IDC_REFERENCE_OPACITY, opacity);
  // The range check directly follows the exchange of the same control, the order MFC asks of its
  // DDV routines.
  DDV_MinMaxInt(pDX, opacity, 0, 100);
}
