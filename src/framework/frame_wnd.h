#pragma once
// What the main frame and the child frames share: a QMainWindow that is a command
// target, knows its active view and its control bars, toggles them with ID_VIEW_TOOLBAR
// and ID_VIEW_STATUS_BAR, and answers the Caps/Num/Scroll Lock indicator updates.

#include <QMainWindow>

#include "base/types.h"
#include "framework/cmd_target.h"

class CCmdUI;
class CStatusBar;
class CToolBar;
class CView;

class CFrameWnd : public QMainWindow, public CCmdTarget {
  Q_OBJECT

 public:
  // Registers the lock-key indicator updates.
  explicit CFrameWnd(QWidget* parent = nullptr);
  ~CFrameWnd() override;

  virtual CView* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(CView* view);

  // The bars that ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR show and hide in this frame:
  // the ones created in it with CreateEx / Create; null when it has none (the command
  // then passes on to the main frame).
  virtual CToolBar* GetToolBar() const;
  virtual CStatusBar* GetStatusBar() const;

  // Runs a command, or asks for an update, along the whole chain that starts at this
  // frame (for a child: its view, document, itself, then the main frame and the
  // application).
  virtual bool RouteCommand(unsigned id);
  virtual bool RouteCommandUI(unsigned id, CCmdUI* ui);

  // Shows text in pane 0 of the status bar that prompts go to; "" clears it.
  virtual void SetMessageText(const std::string& text);

  // Brings the bars' panes and buttons up to date through command routing.
  virtual void OnUpdateFrameUI();

  // Sends message to every view below this frame, at every depth.
  void SendMessageToDescendants(unsigned message, quintptr wParam, qintptr lParam);

  // ID_VIEW_TOOLBAR / ID_VIEW_STATUS_BAR on this frame's own bar.
  void OnBarCheck(unsigned id);
  void OnUpdateControlBarMenu(CCmdUI* ui);

  // Whether a lock key's toggle is on, as far as the platform tells; false otherwise.
  // Tests may set the answers.
  static bool IsKeyToggled(unsigned indicatorId);
  static void SetKeyStateProbe(bool (*probe)(unsigned indicatorId));

 protected:
  CView* m_pActiveView = nullptr;
};
