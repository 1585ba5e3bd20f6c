#pragma once
// The dockable toolbar: a QToolBar whose buttons are command ids from the resource
// table. A click routes the command through the main frame; the idle update enables
// and disables the buttons through the same routing.

#include <QToolBar>
#include <map>

class CFrameWnd;
class QAction;

class CToolBar : public QToolBar {
  Q_OBJECT

 public:
  CToolBar();
  // Creates the bar in parent's top area with the window id; TRUE on success.
  int CreateEx(CFrameWnd* parent, unsigned id);
  // Loads toolbar resourceId: buttons in order, gaps for separators; FALSE when the
  // resource table has no such toolbar.
  int LoadToolBar(unsigned resourceId);
  // Lets the bar dock on every side of its frame, or float.
  void EnableDocking();

  QAction* GetButton(unsigned id) const;  // null when there is none
  unsigned GetDlgCtrlID() const { return m_nID; }

  void OnUpdateCmdUI(CFrameWnd* target);

 private:
  CFrameWnd* m_pFrame = nullptr;
  unsigned m_nID = 0;
  std::map<unsigned, QAction*> m_buttons;
};
