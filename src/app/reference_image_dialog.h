#pragma once
// View > Reference Image...: the PNG or JPEG image shown under the window's picture and
// how strongly the picture is drawn over it. OK shows it, Remove takes it away (the
// dialog then answers IDC_REFERENCE_REMOVE).

#include <string>

#include "framework/dialog.h"

class CReferenceImageDialog : public CDialog {
  Q_OBJECT

 public:
  explicit CReferenceImageDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  // Browse...: the file dialog, in the folder of the path so far; its choice fills the field.
  void OnBrowse();

  std::string path;  // IDC_REFERENCE_FILE
  int opacity = 50;  // IDC_REFERENCE_OPACITY: percent of the picture over the image, 0 .. 100

 protected:
  void CreateControls() override;
};
