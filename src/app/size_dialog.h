#pragma once
// Canvas > Size...: the picture's new width and height in cells; the cells are kept
// from the top-left.

#include "framework/dialog.h"

class CSizeDialog : public CDialog {
  Q_OBJECT

 public:
  explicit CSizeDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;

  int width = 80;    // edit 1023, 1 .. 65535
  int height = 200;  // edit 1024, 1 .. 65535 (and at most kMaxPictureCells with the width)

 protected:
  void CreateControls() override;
};
