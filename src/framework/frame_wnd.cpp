/*
 * Gives a frame its command entry points, the toggling of its control bars and the lock-key
 * indicator state. Running a command and asking for its update both go through OnCmdMsg, told
 * apart by whether the CCmdUI pointer is null. Bars are searched for on each use instead of being
 * stored, so a deleted bar is simply no longer found. The lock state comes from one replaceable
 * probe that all frames share.
 */
#include "framework/frame_wnd.h"

#include <QDir>
#include <QFile>

#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"
#include "framework/view.h"

namespace {

// The keyboard LEDs as the kernel shows them; absent (all off) where there are none.
bool ProbeLeds(unsigned indicatorId) {
  const char* suffix = indicatorId == ID_INDICATOR_CAPS  ? "::capslock"
                       : indicatorId == ID_INDICATOR_NUM ? "::numlock"
                       : indicatorId == ID_INDICATOR_SCRL ? "::scrolllock"
                                                          : nullptr;
  if (suffix == nullptr) return false;
  QDir leds("/sys/class/leds");
  const QStringList names = leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    // Each keyboard can have its own entry, such as "input3::capslock"; one lit LED is enough.
    if (!name.endsWith(QLatin1String(suffix))) continue;
    QFile brightness(leds.filePath(name + "/brightness"));
    if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0) {
      return true;
    }
  }
  return false;
}

bool (*g_keyProbe)(unsigned) = &ProbeLeds;

}  // namespace

CFrameWnd::CFrameWnd(QWidget* parent) : QMainWindow(parent) {
  for (unsigned id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
    // The probe is asked at each update, so a replaced one also takes effect in frames that
    // already exist.
    OnUpdateCommand(id, [id](CCmdUI* ui) { ui->Enable(IsKeyToggled(id)); });
  }
}

CFrameWnd::~CFrameWnd() = default;

void CFrameWnd::SetActiveView(CView* view) { m_pActiveView = view; }

CToolBar* CFrameWnd::GetToolBar() const {
  // Direct children only, so that a frame does not pick up the bar of another frame nested inside
  // it.
  return findChild<CToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

CStatusBar* CFrameWnd::GetStatusBar() const {
  return findChild<CStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

bool CFrameWnd::RouteCommand(unsigned id) { return OnCmdMsg(id, nullptr); }

bool CFrameWnd::RouteCommandUI(unsigned id, CCmdUI* ui) { return OnCmdMsg(id, ui); }

void CFrameWnd::SetMessageText(const std::string& text) {
  if (CStatusBar* bar = GetStatusBar(); bar && bar->GetCount() > 0) bar->SetPaneText(0, text);
}

void CFrameWnd::OnUpdateFrameUI() {
  if (CToolBar* bar = GetToolBar()) bar->OnUpdateCmdUI(this);
  if (CStatusBar* bar = GetStatusBar()) bar->OnUpdateCmdUI(this);
}

void CFrameWnd::SendMessageToDescendants(unsigned message, quintptr wParam, qintptr lParam) {
  // The list is complete before the first OnMessage, so views created by a handler miss this
  // message.
  for (CView* v : findChildren<CView*>()) v->OnMessage(message, wParam, lParam);
}

void CFrameWnd::OnBarCheck(unsigned id) {
  QWidget* bar = nullptr;
  if (id == ID_VIEW_TOOLBAR) bar = GetToolBar();
  if (id == ID_VIEW_STATUS_BAR) bar = GetStatusBar();
  // isHidden tells the bar's own state; isVisible would also be false while the frame is not
  // shown, and the toggle would go wrong.
  if (bar) bar->setVisible(bar->isHidden());
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
  QWidget* bar = nullptr;
  if (ui->m_nID == ID_VIEW_TOOLBAR) bar = GetToolBar();
  if (ui->m_nID == ID_VIEW_STATUS_BAR) bar = GetStatusBar();
  ui->Enable(bar != nullptr);
  ui->SetCheck(bar && !bar->isHidden() ? 1 : 0);
}

bool CFrameWnd::IsKeyToggled(unsigned indicatorId) { return g_keyProbe(indicatorId); }

// Null brings back the LED probe, so the pointer IsKeyToggled calls is never null.
void CFrameWnd::SetKeyStateProbe(bool (*probe)(unsigned)) { g_keyProbe = probe ? probe : &ProbeLeds; }
