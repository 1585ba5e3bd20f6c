#pragma once
// A picture window: one canvas view and its own six-pane status bar (prompts, the
// cursor position and block size, insert or overwrite, Caps, Num and Scroll Lock).

#include "framework/mdi_child_wnd.h"
#include "framework/status_bar.h"

class CChildFrame : public CMDIChildWnd {
  Q_OBJECT

 public:
  CChildFrame();
  ~CChildFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT& cs) override;
  // A moved window makes the main window repaint its whole client area.
  void OnMove(int x, int y) override;

  CStatusBar m_wndStatusBar;
};
