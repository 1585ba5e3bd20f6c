/*
 * Runs the main window of the multiple-document layout: it hosts the child windows in a QMdiArea,
 * swaps the menu bar to suit the active child and routes commands and keys. Menu picks and
 * main-table keys meet in DoCommand, which tries the child, then this frame's handlers, then the
 * application; DoUpdate takes the same path to set an item's state just before its menu opens. The
 * active child is shared state: the area's activation signal and MDIActivate both record it, and
 * menu, caption, prompts and key forwarding read it through MDIGetActive. LoadFrame has to run
 * before the frame has its title, key table and first menu.
 */
#include "framework/mdi_frame_wnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <QStatusTipEvent>
#include <QStyle>

#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/key_dispatcher.h"
#include "framework/mdi_child_wnd.h"
#include "framework/recent_file_list.h"
#include "framework/view.h"
#include "framework/win_app.h"

namespace {

// Null while there is no application object, so callers test the result and fall back to empty
// text or leave things as they are.
const CResourceTable* Resources() { return AfxGetApp() ? &AfxGetApp()->GetResources() : nullptr; }

// An action without data, such as a separator or a popup's own entry, yields 0 here, which is why
// the loops over menu actions test for those two kinds as well.
unsigned ActionId(const QAction* a) { return a->data().toUInt(); }

}  // namespace

CMDIFrameWnd::CMDIFrameWnd() {
  m_pMdiArea = new QMdiArea(this);
  m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCentralWidget(m_pMdiArea);
  m_pMdiArea->installEventFilter(this);
  m_pMdiArea->viewport()->installEventFilter(this);
  // The signal can name a sub-window or null. Null clears the active child only once the area is
  // empty; otherwise menus and commands would lose their target whenever another application came
  // to the front.
  connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub) {
      if (auto* child = qobject_cast<CMDIChildWnd*>(sub->widget())) m_pActiveChild = child;
    } else if (m_pMdiArea->subWindowList().isEmpty()) {
      m_pActiveChild = nullptr;
    }
    // A null activation with windows left only means the main window lost the focus.
    OnActiveChildChanged();
  });

  OnCommand(ID_WINDOW_NEW, [this] { OnWindowNew(); });
  OnCommand(ID_WINDOW_CASCADE, [this] { OnWindowCascade(); });
  OnCommand(ID_WINDOW_TILE_HORZ, [this] { OnWindowTile(); });
  OnCommand(ID_WINDOW_ARRANGE, [this] { OnWindowArrange(); });
  // These four act on child windows, so their items are greyed while no child exists.
  for (unsigned id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
    OnUpdateCommand(id, [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); });
  }
  // The id's offset in the range is an index into GetChildren, the same numbering
  // UpdateWindowListItems gives its items: AFX_IDM_FIRST_MDICHILD + 2 is the third window created.
  // An index past the end, possible once a window has closed, does nothing.
  OnCommandRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_LAST_MDICHILD, [this](unsigned id) {
    const std::vector<CMDIChildWnd*> children = GetChildren();
    const std::size_t index = id - AFX_IDM_FIRST_MDICHILD;
    if (index >= children.size()) return;
    MDIActivate(children[index]);
    if (CView* view = children[index]->GetActiveView()) view->setFocus();
  });
  OnUpdateCommandRange(AFX_IDM_FIRST_MDICHILD, AFX_IDM_LAST_MDICHILD, [this](CCmdUI* ui) {
    const std::vector<CMDIChildWnd*> children = GetChildren();
    const std::size_t index = ui->m_nID - AFX_IDM_FIRST_MDICHILD;
    ui->Enable(index < children.size());
    ui->SetCheck(index < children.size() && children[index] == MDIGetActive() ? 1 : 0);
  });
  // Only the toolbar is handled here. A child handles ID_VIEW_STATUS_BAR itself, and since the
  // child comes first in the command path, a toolbar of its own would also take precedence.
  OnCommand(ID_VIEW_TOOLBAR, [this] { OnBarCheck(ID_VIEW_TOOLBAR); });
  OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
}

CMDIFrameWnd::~CMDIFrameWnd() = default;

// Returns 0 when PreCreateWindow or OnCreate refuses, and does not delete the frame in that case.
// OnCreate comes last so that an override finds title, menu, key table and size in place and can
// still change them.
BOOL CMDIFrameWnd::LoadFrame(unsigned resourceId, unsigned style) {
  m_nResourceId = resourceId;
  CREATESTRUCT cs;
  cs.style = style;
  if (!PreCreateWindow(cs)) return 0;
  // Read back after PreCreateWindow, which receives cs by reference and may change the style; the
  // scroll bar policies and the title format depend on the result.
  m_nStyle = cs.style;
  m_pMdiArea->setHorizontalScrollBarPolicy((m_nStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
  m_pMdiArea->setVerticalScrollBarPolicy((m_nStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  if (const CResourceTable* res = Resources()) {
    m_strTitle = res->GetString(resourceId);
    m_pAccelerators = res->GetAccelerators(resourceId);
    setWindowIcon(res->GetIcon(resourceId));
  }
  SetMenuResource(resourceId);
  OnUpdateFrameTitle();
  // A first size as the system would pick it: most of the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    // Four fifths of each side: an available area of 1920 by 1040 gives a window of 1536 by 832.
    resize(avail.width() * 4 / 5, avail.height() * 4 / 5);
  }
  if (OnCreate(cs) == -1) return 0;
  return 1;
}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT&) { return 1; }

int CMDIFrameWnd::OnCreate(CREATESTRUCT&) { return 0; }

// With no child recorded as active, the most recently created one stands in, so the result is null
// only when there are no children.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
  if (m_pActiveChild) return m_pActiveChild.data();
  const auto children = GetChildren();
  return children.empty() ? nullptr : children.back();
}

// Creation order is a rule the callers rely on: window list entries and their command ids are
// positions in this vector, and activating a window must not renumber them.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const {
  std::vector<CMDIChildWnd*> result;
  for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* child = qobject_cast<CMDIChildWnd*>(sub->widget())) result.push_back(child);
  }
  return result;
}

QMdiSubWindow* CMDIFrameWnd::AddChild(CMDIChildWnd* child) {
  QMdiSubWindow* sub = m_pMdiArea->addSubWindow(child);
  child->SetSubWindow(sub);
  // Qt runs the filter installed last first, so this frame sees the sub-window's events before the
  // child's own filter, installed by SetSubWindow, does.
  sub->installEventFilter(this);
  connect(sub, &QMdiSubWindow::windowStateChanged, this,
          [this, sub](Qt::WindowStates before, Qt::WindowStates now) {
            // Reacts to the step into the minimised state, not to other state changes of a window
            // that is already minimised.
            if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) OnSubWindowMinimised(sub);
          });
  // New windows take three quarters of the area, each a little below and right of the
  // one before.
  // Before the main window is first shown its area is not laid out yet; the window's
  // own size, less the menu and toolbar, stands in for it.
  const QSize area = m_pMdiArea->isVisible() ? m_pMdiArea->viewport()->size()
                                             : size() - QSize(0, 80);
  // The new sub-window is already in the list, hence the minus one. The third window has n = 2 and
  // opens at (48, 48); the ninth has n = 8 and starts again at (0, 0).
  const int n = int(m_pMdiArea->subWindowList().size()) - 1;
  const int step = 24;
  sub->resize(std::max(200, area.width() * 3 / 4), std::max(150, area.height() * 3 / 4));
  sub->move((n % 8) * step, (n % 8) * step);
  // It opens as the others are, when it is first shown: maximised, unless the user has
  // the active window shown beside others, where the new one joins the cascade.
  const CMDIChildWnd* active = m_pActiveChild.data();
  const QMdiSubWindow* shown = active != nullptr ? active->GetSubWindow() : nullptr;
  const bool beside = shown != nullptr && !shown->isHidden() && !shown->isMaximized() && !shown->isMinimized();
  // The window is not shown yet, so the choice is only noted here; MDIActivate acts on it at the
  // first showing.
  m_pOpensMaximised = beside ? nullptr : sub;
  if (CMultiDocTemplate* tmpl = child->GetDocTemplate(); tmpl && Resources()) {
    sub->setWindowIcon(Resources()->GetIcon(tmpl->GetResourceId()));
  }
  return sub;
}

// Records the child and refreshes menu and title itself instead of waiting for the area's signal,
// which Qt does not send when the sub-window is already the active one. A repeated refresh is
// cheap, as SetMenuResource returns early for the menu already in place.
void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
  if (child == nullptr) return;
  if (QMdiSubWindow* sub = child->GetSubWindow()) {
    if (sub == m_pOpensMaximised) {
      // Cleared before showing, so that later activations take the plain show() and leave the
      // window in the state the user gave it.
      m_pOpensMaximised = nullptr;
      sub->showMaximized();
    } else {
      sub->show();
    }
    m_pMdiArea->setActiveSubWindow(sub);
  }
  m_pActiveChild = child;
  OnActiveChildChanged();
}

// Hands activation to the window used most recently before the minimised one. The history lists
// the latest activation last, so it is walked backwards past hidden and minimised windows; if none
// is left, the minimised child stays active.
void CMDIFrameWnd::OnSubWindowMinimised(QMdiSubWindow* sub) {
  CMDIChildWnd* active = MDIGetActive();
  // Minimising a window in the background must not move the activation.
  if (active == nullptr || active->GetSubWindow() != sub) return;
  const QList<QMdiSubWindow*> order = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    QMdiSubWindow* other = *it;
    if (other == sub || other->isHidden() || other->isMinimized()) continue;
    if (auto* child = qobject_cast<CMDIChildWnd*>(other->widget())) {
      MDIActivate(child);
      if (CView* view = child->GetActiveView()) view->setFocus();
      return;
    }
  }
}

// The menu follows the active child's template and falls back to the frame's own resource when
// there is no child or it has no template.
void CMDIFrameWnd::OnActiveChildChanged() {
  CMDIChildWnd* child = MDIGetActive();
  unsigned menu = m_nResourceId;
  if (child && child->GetDocTemplate()) menu = child->GetDocTemplate()->GetResourceId();
  SetMenuResource(menu);
  OnUpdateFrameTitle();
  if (AfxGetApp()) AfxGetApp()->ScheduleIdle();
}

CView* CMDIFrameWnd::GetActiveView() const {
  CMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveView() : nullptr;
}

// Prompts go to the active child, whose status bar shows them; with no child open the text is
// dropped.
void CMDIFrameWnd::SetMessageText(const std::string& text) {
  if (CMDIChildWnd* child = MDIGetActive()) child->SetMessageText(text);
}

void CMDIFrameWnd::ShowIdleMessage() {
  const CResourceTable* res = Resources();
  SetMessageText(res ? res->GetString(AFX_IDS_IDLEMESSAGE) : std::string());
}

void CMDIFrameWnd::OnUpdateFrameUI() {
  CFrameWnd::OnUpdateFrameUI();
  // Background children are refreshed too, since each has a status bar that can be visible beside
  // the active one.
  for (CMDIChildWnd* child : GetChildren()) child->OnUpdateFrameUI();
}

void CMDIFrameWnd::OnUpdateFrameTitle() {
  QString title = QString::fromStdString(m_strTitle);
  CMDIChildWnd* child = MDIGetActive();
  // The child's title still carries its "[*]" placeholder, so the main caption gets one as well
  // and setWindowModified below can turn it into an asterisk.
  if ((m_nStyle & FWS_ADDTOTITLE) && child) title += " - " + child->windowTitle();
  // Must be stored before setWindowTitle: the title change event compares the window's title with
  // m_strCaption and would otherwise put the old caption back.
  m_strCaption = title;
  setWindowTitle(title);
  setWindowModified(child != nullptr && child->isWindowModified());
}

// Menus are built once per resource id and kept in m_menus, so switching between children of
// different templates only exchanges what the bar shows. The QMenus belong to this frame, not to
// the bar, and so survive clear().
void CMDIFrameWnd::SetMenuResource(unsigned resourceId) {
  // A matching id is not enough by itself: on the first call the bar is still empty and has to be
  // filled.
  if (resourceId == m_nMenuId && !menuBar()->actions().isEmpty()) return;
  const CResourceTable* res = Resources();
  const MenuDef* def = res ? res->GetMenu(resourceId) : nullptr;
  // An id without a menu leaves the present menu and m_nMenuId untouched.
  if (def == nullptr) return;
  m_nMenuId = resourceId;
  auto it = m_menus.find(resourceId);
  if (it == m_menus.end()) it = m_menus.emplace(resourceId, BuildMenus(*def)).first;
  menuBar()->clear();
  for (QMenu* m : it->second) menuBar()->addMenu(m);
}

std::vector<QMenu*> CMDIFrameWnd::BuildMenus(const MenuDef& menu) {
  std::vector<QMenu*> result;
  const CResourceTable* res = Resources();
  // A std::function because the lambda calls itself for nested popups. It captures by reference,
  // which holds only during this call; the slots connected inside outlive it and therefore capture
  // this and the action or menu by value.
  std::function<void(QMenu*, const std::vector<MenuItemDef>&)> fill =
      [&](QMenu* target, const std::vector<MenuItemDef>& items) {
        for (const MenuItemDef& item : items) {
          if (item.IsSeparator()) {
            target->addSeparator();
          } else if (item.IsPopup()) {
            fill(target->addMenu(QString::fromStdString(item.text)), item.children);
          } else {
            QAction* action = target->addAction(QString::fromStdString(item.text));
            const unsigned id = item.id;
            action->setData(id);
            const std::string prompt = res ? res->GetPrompt(id) : std::string();
            action->setStatusTip(QString::fromStdString(prompt));
            connect(action, &QAction::triggered, this, [this, action] { DoCommand(ActionId(action)); });
            connect(action, &QAction::hovered, this, [this, action] {
              const CResourceTable* r = Resources();
              SetMessageText(r ? r->GetPrompt(ActionId(action)) : std::string());
            });
          }
        }
        // Connected for nested popups too, so a submenu's items are updated when that submenu
        // opens, not when its parent does.
        connect(target, &QMenu::aboutToShow, this, [this, target] { UpdateMenu(target); });
        connect(target, &QMenu::aboutToHide, this, [this] { ShowIdleMessage(); });
      };
  for (const MenuItemDef& popup : menu) {
    auto* m = new QMenu(QString::fromStdString(popup.text), this);
    fill(m, popup.children);
    result.push_back(m);
  }
  return result;
}

// Searches the menus now on the bar depth first and returns the first match, or null. Recent-file
// and window-list entries beyond the resource's own items are found only after UpdateMenu has
// added them.
QAction* CMDIFrameWnd::FindMenuAction(unsigned id) const {
  std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
    for (QAction* a : actions) {
      if (a->menu()) {
        if (QAction* found = find(a->menu()->actions())) return found;
      } else if (!a->isSeparator() && ActionId(a) == id) {
        return a;
      }
    }
    return nullptr;
  };
  return find(menuBar()->actions());
}

void CMDIFrameWnd::UpdateMenu(QMenu* menu) {
  // Both lists are rebuilt before the loop, so that their new entries also get their enabled and
  // checked state from command routing.
  UpdateRecentFileItems(menu);
  UpdateWindowListItems(menu);
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || a->menu()) continue;
    CCmdUI ui(ActionId(a));
    const bool handled = DoUpdate(ui.m_nID, &ui);
    a->setEnabled(handled && ui.IsEnabled());
    // Must precede setChecked, which Qt ignores on an action that is not checkable. Once an item
    // has been checked it stays checkable, so it can later be shown unchecked.
    a->setCheckable(ui.GetCheck() != 0 || a->isCheckable());
    a->setChecked(ui.GetCheck() != 0);
    if (ui.HasText()) a->setText(QString::fromStdString(ui.GetText()));
  }
}

// ID_FILE_MRU_FILE1 stays in the menu as the anchor that marks the place of the list; entries with
// the higher ids are removed and made afresh at each opening. A menu without the anchor gets no
// list.
void CMDIFrameWnd::UpdateRecentFileItems(QMenu* menu) {
  QAction* first = nullptr;
  for (QAction* a : menu->actions()) {
    const unsigned id = ActionId(a);
    if (a->isSeparator() || a->menu()) continue;
    if (id == ID_FILE_MRU_FILE1) {
      first = a;
    } else if (id > ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
      menu->removeAction(a);
      a->deleteLater();
    }
  }
  if (first == nullptr) return;
  CRecentFileList* list = AfxGetApp() ? AfxGetApp()->GetRecentFileList() : nullptr;
  if (list == nullptr || list->GetCount() == 0) {
    first->setText(tr("Recent File"));
    return;
  }
  first->setText(QString::fromStdString(list->GetDisplayName(0)));
  // Every new entry goes in front of the action that followed the anchor, which keeps them in list
  // order. When the anchor is the last action this stays null, and insertAction then appends.
  QAction* before = nullptr;
  const QList<QAction*> actions = menu->actions();
  const int at = actions.indexOf(first);
  if (at + 1 < actions.size()) before = actions[at + 1];
  const CResourceTable* res = Resources();
  for (int i = 1; i < list->GetCount(); ++i) {
    const unsigned id = ID_FILE_MRU_FILE1 + i;
    auto* a = new QAction(QString::fromStdString(list->GetDisplayName(i)), menu);
    a->setData(id);
    a->setStatusTip(QString::fromStdString(res ? res->GetPrompt(id) : std::string()));
    connect(a, &QAction::triggered, this, [this, id] { DoCommand(id); });
    menu->insertAction(before, a);
  }
}

void CMDIFrameWnd::UpdateWindowListItems(QMenu* menu) {
  // The list follows the menu that holds New Window, after a separator of its own.
  const QList<QAction*> actions = menu->actions();
  const bool windowMenu = std::any_of(actions.begin(), actions.end(), [](const QAction* a) {
    return !a->isSeparator() && !a->menu() && ActionId(a) == ID_WINDOW_NEW;
  });
  if (!windowMenu) return;
  for (QAction* a : actions) {
    // The property marks the separator as well as the entries, so that neither piles up from one
    // opening to the next.
    if (a->property("windowList").toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  }
  const std::vector<CMDIChildWnd*> children = GetChildren();
  // Both ends of the id range are usable, hence the plus one; windows beyond it get no entry, as
  // their ids would fall outside the range handlers.
  const std::size_t count =
      std::min<std::size_t>(children.size(), AFX_IDM_LAST_MDICHILD - AFX_IDM_FIRST_MDICHILD + 1);
  if (count == 0) return;
  menu->addSeparator()->setProperty("windowList", true);
  for (std::size_t i = 0; i < count; ++i) {
    QString title = ShownTitle(*children[i]);
    // A single ampersand in a document's title would be taken as a mnemonic.
    title.replace('&', QStringLiteral("&&"));
    // The first nine take their number as the mnemonic.
    QAction* a = menu->addAction((i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(i + 1).arg(title));
    const unsigned id = AFX_IDM_FIRST_MDICHILD + static_cast<unsigned>(i);
    a->setData(id);
    a->setProperty("windowList", true);
    a->setCheckable(true);
    a->setStatusTip(tr("Activate this window"));
    connect(a, &QAction::triggered, this, [this, id] { DoCommand(id); });
  }
}

// Resolves Qt's placeholder for text that is not a window title: "Ansi1[*]" gives "Ansi1*" when
// modified and "Ansi1" otherwise.
QString CMDIFrameWnd::ShownTitle(const QWidget& window) {
  QString title = window.windowTitle();
  return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// Stops at the first handler that takes the id. from lets a child that is not active start the
// path at itself; null means the active child.
bool CMDIFrameWnd::DoCommand(unsigned id, CMDIChildWnd* from) {
  CMDIChildWnd* child = from ? from : MDIGetActive();
  if (child && child->OnCmdMsg(id, nullptr)) return true;
  // HandleOwn, not OnCmdMsg: this frame's OnCmdMsg leads back to DoCommand and would recurse
  // without end.
  if (HandleOwn(id, nullptr)) return true;
  return AfxGetApp() && AfxGetApp()->OnCmdMsg(id, nullptr);
}

// The same path as DoCommand, asking for state instead of running the command. ui must not be
// null, since an id that nobody handles is disabled through it.
bool CMDIFrameWnd::DoUpdate(unsigned id, CCmdUI* ui, CMDIChildWnd* from) {
  CMDIChildWnd* child = from ? from : MDIGetActive();
  if (child && child->OnCmdMsg(id, ui)) return true;
  if (HandleOwn(id, ui)) return true;
  if (AfxGetApp() && AfxGetApp()->OnCmdMsg(id, ui)) return true;
  ui->Enable(false);  // nobody handles it
  return false;
}

bool CMDIFrameWnd::OnCmdMsg(unsigned id, CCmdUI* ui) {
  return ui ? DoUpdate(id, ui) : DoCommand(id);
}

// Opens a further window on the active child's document, through the same template, so that the
// two share the data. Nothing happens if the template returns no frame.
void CMDIFrameWnd::OnWindowNew() {
  CMDIChildWnd* child = MDIGetActive();
  if (child == nullptr || child->GetDocTemplate() == nullptr) return;
  CDocument* doc = child->GetActiveDocument();
  CMultiDocTemplate* tmpl = child->GetDocTemplate();
  if (CMDIChildWnd* frame = tmpl->CreateNewFrame(doc)) tmpl->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnWindowCascade() {
  // Qt's own cascade shrinks every window to its size hint. Here each window stays as
  // large as the cascade allows, one title bar below and right of the one behind it;
  // minimised windows keep their place and a maximised one is restored first.
  std::vector<QMdiSubWindow*> subs;
  for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::StackingOrder)) {
    if (sub->isHidden() || sub->isMinimized()) continue;
    if (sub->isMaximized()) sub->showNormal();
    subs.push_back(sub);
  }
  // Besides having nothing to do, an empty list would make depth 0 and the remainder below a
  // division by zero.
  if (subs.empty()) return;
  const QSize area = m_pMdiArea->viewport()->size();
  const int step = std::max(16, subs.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                   nullptr, subs.front()));
  // No window smaller than three quarters of the area: past that depth the cascade
  // starts again at the top left.
  const int fit = 1 + std::min(area.width(), area.height()) / 4 / step;
  const int depth = std::min(int(subs.size()), fit);
  const QSize size(area.width() - (depth - 1) * step, area.height() - (depth - 1) * step);
  // Back to front, so that the active window, on top, lies furthest down the cascade.
  const int first = (depth - int(subs.size()) % depth) % depth;
  for (std::size_t i = 0; i < subs.size(); ++i) {
    const int k = (first + int(i)) % depth;
    subs[i]->setGeometry(QRect(QPoint(k * step, k * step), size));
  }
}

void CMDIFrameWnd::OnWindowTile() { m_pMdiArea->tileSubWindows(); }

void CMDIFrameWnd::OnWindowArrange() {
  // Minimised windows line up along the bottom of the area, left to right.
  const QRect area = m_pMdiArea->viewport()->rect();
  int x = 0;
  // QRect::bottom() is the last row inside the rectangle, so one more gives the edge the windows
  // stand on.
  int rowBottom = area.bottom() + 1;
  for (QMdiSubWindow* sub : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isMinimized()) continue;
    const QSize size = sub->size();
    // In an area 500 wide, windows of 160 fit three to a row; the fourth would end at 640 and
    // starts a row above. The test on x keeps a window wider than the area from skipping an empty
    // row.
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      rowBottom -= size.height();
    }
    sub->move(x, rowBottom - size.height());
    x += size.width();
  }
}

// Offers a key that landed outside the view to the active view and returns whether it was
// accepted; false leaves the key to the caller.
bool CMDIFrameWnd::ForwardKeyToActiveView(QKeyEvent* e) {
  CView* view = GetActiveView();
  if (view == nullptr) return false;
  // The view had the key first when the focus is in it, or when a key it ignored comes
  // back up from it to the windows it lies in.
  QWidget* focus = QApplication::focusWidget();
  // An ignored key travels from the view up through its parents and meets this frame's filter
  // again; the flag stops it from being sent down a second time.
  if (m_bForwardingKey || (focus && (focus == view || view->isAncestorOf(focus)))) return false;
  // The key may run a command that destroys this frame, so the flag is reset only if the frame
  // still exists.
  QPointer<CMDIFrameWnd> self(this);
  m_bForwardingKey = true;
  // Cleared first, so that the result reflects what the receivers decided and not the state the
  // event arrived in.
  e->setAccepted(false);
  QCoreApplication::sendEvent(view, e);  // may close the view: touch only e afterwards
  if (self) m_bForwardingKey = false;
  return e->isAccepted();
}

bool CMDIFrameWnd::eventFilter(QObject* watched, QEvent* e) {
  // ShortcutOverride is forwarded as well: when the view accepts it, Qt delivers the key as a
  // normal press instead of firing a shortcut.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if ((sub || watched == m_pMdiArea || watched == m_pMdiArea->viewport()) &&
        ForwardKeyToActiveView(static_cast<QKeyEvent*>(e))) {
      return true;
    }
  }
  return CFrameWnd::eventFilter(watched, e);
}

void CMDIFrameWnd::keyPressEvent(QKeyEvent* e) {
  if (AfxGetApp()) AfxGetApp()->ScheduleIdle();
  // The view goes first, so a key it accepts does not reach the main table. That table serves keys
  // the view was not offered or did not accept.
  if (ForwardKeyToActiveView(e)) return;
  if (unsigned id = CKeyDispatcher::Lookup(m_pAccelerators, e->keyCombination())) {
    e->accept();
    DoCommand(id);
    return;
  }
  CFrameWnd::keyPressEvent(e);
}

bool CMDIFrameWnd::event(QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    if (!tip.isEmpty()) {
      SetMessageText(tip.toStdString());
    } else if (QApplication::activePopupWidget() != nullptr) {
      SetMessageText({});  // an item without a prompt is highlighted
    } else {
      ShowIdleMessage();
    }
    // Handled here in full; QMainWindow would otherwise look for a status bar of its own to show
    // the tip.
    return true;
  }
  // With the focus on the frame itself, a key of the picture's must not fire a Qt
  // shortcut either.
  if (e->type() == QEvent::ShortcutOverride && ForwardKeyToActiveView(static_cast<QKeyEvent*>(e))) {
    return true;
  }
  if (e->type() == QEvent::WindowTitleChange && !m_strCaption.isEmpty() &&
      windowTitle() != m_strCaption) {
    // A maximised sub-window writes "caption - [child]" here, and its stale caption back
    // when it is restored; the caption already names the active child.
    setWindowTitle(m_strCaption);
  }
  return CFrameWnd::event(e);
}

// Saving is settled for all documents before one is closed, so a refusal leaves the window and its
// documents open.
void CMDIFrameWnd::closeEvent(QCloseEvent* e) {
  CWinApp* app = AfxGetApp();
  if (app && !app->SaveAllModified()) {
    e->ignore();
    return;
  }
  if (app) app->CloseAllDocuments();
  e->accept();
}
