#pragma once
// The About box (template 100): a caption and one OK button.

#include "framework/dialog.h"

class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
};
