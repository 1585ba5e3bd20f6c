#pragma once
// The About box (template 100): the program's name and version, what it is, its
// licence and where its font comes from, and one OK button.

#include "framework/dialog.h"

class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
};
