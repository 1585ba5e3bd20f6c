#include "app/main_frame.h"

#include <QEvent>

#include "app/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/mdi_child_wnd.h"
#include "framework/view.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return 0;
  // Scroll bars on the picture area whenever a window lies partly outside it.
  cs.style |= WS_HSCROLL | WS_VSCROLL;
  return 1;
}

int CMainFrame::OnCreate(CREATESTRUCT& cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) {
    return -1;
  }
  m_wndToolBar.EnableDocking();
  setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
  return 0;
}

void CMainFrame::OnPaletteChanged(QWidget*) {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view) SendMessageToDescendants(WM_DOREALIZE, reinterpret_cast<quintptr>(view), 0);
}

BOOL CMainFrame::OnQueryNewPalette() {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view == nullptr) return 0;
  view->OnMessage(WM_DOREALIZE, reinterpret_cast<quintptr>(view), 0);
  return 1;
}

void CMainFrame::changeEvent(QEvent* e) {
  // Qt's nearest things to the system palette notifications.
  if (e->type() == QEvent::PaletteChange) OnPaletteChanged(nullptr);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) OnQueryNewPalette();
  CMDIFrameWnd::changeEvent(e);
}
