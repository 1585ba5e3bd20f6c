#pragma once
// The main window: the menu, the dockable toolbar and the area of the picture windows.
// It has no status bar of its own; each picture window carries one.

#include "framework/mdi_frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"

class CMainFrame : public CMDIFrameWnd {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT& cs) override;
  // The system palette changed: every view hears WM_DOREALIZE for the active view.
  void OnPaletteChanged(QWidget* pFocusWnd);
  // The window gains the focus: the active view hears WM_DOREALIZE; 1 when there was one.
  BOOL OnQueryNewPalette();

  CStatusBar m_wndStatusBar;  // never created: the main window shows no status bar
  CToolBar m_wndToolBar;

 protected:
  void changeEvent(QEvent* e) override;
};
