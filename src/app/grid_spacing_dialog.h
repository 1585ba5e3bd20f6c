#pragma once
// View > Grid Spacing...: every how many cells the window's grid draws a line.

#include "framework/dialog.h"

class CGridSpacingDialog : public CDialog {
  Q_OBJECT

 public:
  explicit CGridSpacingDialog(QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;

  int spacing = 10;  // IDC_GRID_SPACING, CGridOverlay::kMinSpacing .. kMaxSpacing

 protected:
  void CreateControls() override;
};
