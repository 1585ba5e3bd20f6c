/*
 * Builds a toolbar from a list of command ids and ties each button to the frame's command routing.
 * CreateEx stores the frame, LoadToolBar makes the actions, a click sends the id to the frame, and
 * OnUpdateCmdUI sets the enabled state by asking the target about each id.
 */
#include "framework/tool_bar.h"

#include <QAction>

#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/frame_wnd.h"
#include "framework/win_app.h"

CToolBar::CToolBar() {
  setIconSize(QSize(16, 15));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

int CToolBar::CreateEx(CFrameWnd* parent, unsigned id) {
  if (parent == nullptr) return 0;
  m_pFrame = parent;
  m_nID = id;
  setObjectName(QStringLiteral("toolbar%1").arg(id));
  setWindowTitle(tr("Standard"));
  parent->addToolBar(Qt::TopToolBarArea, this);
  show();
  return 1;
}

int CToolBar::LoadToolBar(unsigned resourceId) {
  if (AfxGetApp() == nullptr) return 0;
  const CResourceTable& res = AfxGetApp()->GetResources();
  const ToolBarDef* def = res.GetToolBar(resourceId);
  if (def == nullptr) return 0;
  clear();
  // The map is emptied along with the bar, so lookups and updates cover just the newly loaded
  // buttons.
  m_buttons.clear();
  for (unsigned id : *def) {
    if (id == ID_SEPARATOR) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(res.GetIcon(id), QString::fromStdString(res.GetTooltip(id)));
    action->setToolTip(QString::fromStdString(res.GetTooltip(id)));
    action->setStatusTip(QString::fromStdString(res.GetPrompt(id)));
    action->setData(id);
    // m_pFrame is read at the click, not at loading, so the buttons may be loaded before CreateEx.
    connect(action, &QAction::triggered, this, [this, id] {
      if (m_pFrame) m_pFrame->RouteCommand(id);
    });
    m_buttons[id] = action;
  }
  return 1;
}

void CToolBar::EnableDocking() {
  setMovable(true);
  setFloatable(true);
  setAllowedAreas(Qt::AllToolBarAreas);
}

QAction* CToolBar::GetButton(unsigned id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target) {
  for (auto& [id, action] : m_buttons) {
    CCmdUI ui(id);
    const bool handled = target && target->RouteCommandUI(id, &ui);
    // A command that no handler answers for is greyed out.
    action->setEnabled(handled && ui.IsEnabled());
  }
}
