#pragma once
// A child window of the multiple-document layout: a QMainWindow inside a QMdiSubWindow,
// holding one view and its own status bar, titled with its document's title. Its menu
// and key table come from its document template's resource id.

#include <QPoint>
#include <vector>

#include "framework/frame_wnd.h"
#include "framework/mdi_frame_wnd.h"

class CDocument;
class CMultiDocTemplate;
class QMdiSubWindow;

class CMDIChildWnd : public CFrameWnd {
  Q_OBJECT

 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  // Creates the frame for doc and view under the main frame: PreCreateWindow, then
  // OnCreate. FALSE when either refuses; the caller then deletes the frame.
  BOOL LoadFrame(CMultiDocTemplate* tmpl, CDocument* doc, CView* view);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual int OnCreate(CREATESTRUCT& cs);  // 0 to go on, -1 to abandon
  // The sub-window moved to (x, y) within the main frame's area.
  virtual void OnMove(int x, int y);

  CMultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }
  CDocument* GetActiveDocument() const { return m_pDocument; }
  QMdiSubWindow* GetSubWindow() const { return m_pSubWindow; }
  void SetSubWindow(QMdiSubWindow* sub);
  CMDIFrameWnd* GetMDIFrame() const;
  // This window's key table (its template's resource id), or null.
  const AcceleratorTableDef* GetAccelerators() const;

  // Retitles with the document's title ("Ansi1", or "Ansi1:2" when it has several
  // windows), marked with an asterisk while the document is modified.
  void OnUpdateFrameTitle();
  // The child frames that show doc, in the order of its views.
  static std::vector<CMDIChildWnd*> FramesOf(const CDocument* doc);
  void OnUpdateFrameUI() override;  // this frame's status bar

  // Closes the window: when it is the document's last, asks to save first (Cancel keeps
  // it). True when the window is gone.
  bool CloseFrame();
  // Destroys the window without asking (the document's close does this).
  void DestroyFrame();

  // The view, then this frame's own handlers.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
  // Through the main frame, starting at this child.
  bool RouteCommand(unsigned id) override;
  bool RouteCommandUI(unsigned id, CCmdUI* ui) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;  // moves and closes of the sub-window

 private:
  CMultiDocTemplate* m_pTemplate = nullptr;
  CDocument* m_pDocument = nullptr;
  QMdiSubWindow* m_pSubWindow = nullptr;
  bool m_bDestroying = false;
};
