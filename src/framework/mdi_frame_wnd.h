#pragma once
// The main window of the multiple-document layout: a QMdiArea of child frames, the menu
// bar (the main menu while no child is open, the active child's menu otherwise), the
// main key table, and the routing of commands to the active child first.

#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "framework/frame_wnd.h"
#include "framework/resource_table.h"

class CMDIChildWnd;
class QMdiArea;
class QAction;
class QMdiSubWindow;
class QMenu;

constexpr unsigned FWS_ADDTOTITLE = 0x00008000;  // caption "title - document"
constexpr unsigned WS_HSCROLL = 0x00100000;
constexpr unsigned WS_VSCROLL = 0x00200000;
constexpr unsigned WS_OVERLAPPEDWINDOW = 0x00CF0000;

// The creation parameters that PreCreateWindow may change.
struct CREATESTRUCT {
  unsigned style = 0;
};

class CMDIFrameWnd : public CFrameWnd {
  Q_OBJECT

 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  // Creates the window from resourceId: menu, key table, icon, title; then PreCreateWindow
  // and OnCreate. FALSE (and no usable window) when either refuses.
  BOOL LoadFrame(unsigned resourceId, unsigned style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual int OnCreate(CREATESTRUCT& cs);  // 0 to go on, -1 to abandon

  QMdiArea* GetMdiArea() const { return m_pMdiArea; }
  CMDIChildWnd* MDIGetActive() const;
  std::vector<CMDIChildWnd*> GetChildren() const;  // in creation order
  // Puts a child frame into the area (the template calls this) and activates it.
  QMdiSubWindow* AddChild(CMDIChildWnd* child);
  void MDIActivate(CMDIChildWnd* child);

  CView* GetActiveView() const override;  // the active child's active view
  // Prompts go to the active child's status bar.
  void SetMessageText(const std::string& text) override;
  void OnUpdateFrameUI() override;  // toolbar, then every child's status bar
  void OnUpdateFrameTitle();

  // Shows menu resourceId (rebuilt from the resource table when it changes); the menu
  // follows the active child automatically.
  void SetMenuResource(unsigned resourceId);
  unsigned GetMenuResource() const { return m_nMenuId; }
  // The action of a command in the current menu bar, or null (for tests and updates).
  QAction* FindMenuAction(unsigned id) const;
  const AcceleratorTableDef* GetAccelerators() const { return m_pAccelerators; }

  // Runs command id from the menu, toolbar or a key: the chain of child from (the active
  // child when null), then own handlers, then the application. False when nobody
  // handles it.
  bool DoCommand(unsigned id, CMDIChildWnd* from = nullptr);
  // The same walk for an update; ui stays disabled when nobody handles it.
  bool DoUpdate(unsigned id, CCmdUI* ui, CMDIChildWnd* from = nullptr);

  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
  bool RouteCommand(unsigned id) override { return DoCommand(id); }
  bool RouteCommandUI(unsigned id, CCmdUI* ui) override { return DoUpdate(id, ui); }

  // Framework commands of the Window menu and the View menu.
  void OnWindowNew();
  void OnWindowCascade();
  void OnWindowTile();
  void OnWindowArrange();

  // Keys that no window below took: the active picture's view when the focus is
  // outside it (see ForwardKeyToActiveView), else the main key table.
  void keyPressEvent(QKeyEvent* e) override;

  // A window's title as it shows it: Qt's "[*]" as "*" while the window is modified.
  static QString ShownTitle(const QWidget& window);

  // Shows "Ready" (string AFX_IDS_IDLEMESSAGE), the text while no prompt is due.
  void ShowIdleMessage();

 protected:
  // Status tips become prompts in the active child; the caption stays ours (Qt adds
  // " - [child]" to it while a child is maximised).
  bool event(QEvent* e) override;
  // Keys on the area, its viewport or a sub-window (a minimised one has the focus
  // itself) go to the active view.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;  // Exit: asks every modified document
  void OnActiveChildChanged();

 private:
  std::vector<QMenu*> BuildMenus(const MenuDef& menu);
  void UpdateMenu(QMenu* menu);
  void UpdateRecentFileItems(QMenu* menu);
  // The Window menu ends with the open windows, "&1 title" and on, the active one checked.
  void UpdateWindowListItems(QMenu* menu);
  // Sends a key (or its shortcut override) to the active view when the focus is
  // outside that view, so that typing always reaches the active picture. True when the
  // view took it.
  bool ForwardKeyToActiveView(QKeyEvent* e);
  // The active sub-window was minimised: the most recently active window that is
  // neither minimised nor hidden takes over; with none, the minimised one stays active.
  void OnSubWindowMinimised(QMdiSubWindow* sub);

  QMdiArea* m_pMdiArea = nullptr;
  unsigned m_nMenuId = 0;
  unsigned m_nResourceId = 0;
  unsigned m_nStyle = 0;
  const AcceleratorTableDef* m_pAccelerators = nullptr;
  std::string m_strTitle;
  QString m_strCaption;  // the caption OnUpdateFrameTitle made
  bool m_bForwardingKey = false;
  QPointer<CMDIChildWnd> m_pActiveChild;
  QPointer<QMdiSubWindow> m_pOpensMaximised;  // added, to be shown maximised when activated
  std::map<unsigned, std::vector<QMenu*>> m_menus;  // built once per menu resource
};
