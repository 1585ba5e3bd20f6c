#include "app/child_frame.h"

#include <QMdiArea>

#include "app/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/win_app.h"

namespace {

const unsigned kIndicators[] = {
    ID_SEPARATOR,  // prompts and "Ready"
    ID_INDICATOR_POSITION,
    ID_INDICATOR_INSERT,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

}  // namespace

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) { return CMDIChildWnd::PreCreateWindow(cs) ? 1 : 0; }

int CChildFrame::OnCreate(CREATESTRUCT& cs) {
  if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR)) return -1;
  if (!m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators)))) return -1;
  m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_POSITION, SBPS_NORMAL, 100);
  m_wndStatusBar.SetPaneInfo(2, ID_INDICATOR_INSERT, SBPS_NORMAL, 30);
  if (AfxGetApp()) m_wndStatusBar.SetPaneText(0, AfxGetApp()->GetResources().GetString(AFX_IDS_IDLEMESSAGE));
  return 0;
}

void CChildFrame::OnMove(int x, int y) {
  CMDIChildWnd::OnMove(x, y);
  if (CMDIFrameWnd* main = AfxGetMainWnd()) {
    main->update();
    main->GetMdiArea()->viewport()->update();
  }
}
