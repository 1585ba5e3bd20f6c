#pragma once
// A window onto a document. The view is a QAbstractScrollArea and owns its viewport; it
// paints through OnDraw on a CDC, receives keys through the key tables (a bound key
// becomes a routed command, any other key a character for OnChar) and clicks through
// OnLButtonDown. Commands reach the view first, then its document.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include "framework/cmd_target.h"
#include "model/cell.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPrintInfo;
class QPrinter;

// Mouse-message flags as the handlers receive them.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_ALT = 0x0020;

class CView : public QAbstractScrollArea, public CCmdTarget {
  Q_OBJECT

 public:
  explicit CView(QWidget* parent = nullptr);
  ~CView() override;  // leaves its document's view list

  CDocument* GetDocument() const { return m_pDocument; }
  // The child frame holding this view, or null while it has none.
  CFrameWnd* GetParentFrame() const;

  // Called once after the document is attached; the default calls OnUpdate(nullptr, 0, nullptr).
  virtual void OnInitialUpdate();
  // The document changed; the default repaints the whole window.
  virtual void OnUpdate(CView* sender, long hint, void* pHint);
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
  // Cells of the document's picture changed; only canvas views react.
  virtual void OnInvalidateCells(const CellRect& rect);
  // A private message sent to the view (WM_DOREALIZE with wParam the active view,
  // as a CView*). The default ignores it and answers 0.
  virtual long OnMessage(unsigned message, quintptr wParam, qintptr lParam);

  // Fills the parts not covered by OnDraw before it runs, when a repaint asked for an
  // erase. The default fills the client area with the window colour. Returns TRUE.
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  // Sets up the context before OnDraw (the scroll view moves the origin).
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

  virtual void OnLButtonDown(unsigned flags, QPoint point);  // point in window pixels
  // The mouse moved with a button held (flags as for a press); the default does nothing.
  virtual void OnMouseMove(unsigned flags, QPoint point);
  // The left button was let go; the default does nothing.
  virtual void OnLButtonUp(unsigned flags, QPoint point);
  virtual void OnChar(unsigned ch, unsigned repeat, unsigned flags);

  // Printing. OnPreparePrinting usually returns DoPreparePrinting (the print dialog);
  // OnPrint calls OnDraw on the printer's context.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  // ID_FILE_PRINT / ID_FILE_PRINT_PREVIEW; registered by the view class that wants them.
  void OnFilePrint();
  void OnFilePrintPreview();
  // Prints onto printer without any dialog (also what the preview draws with).
  void PrintTo(QPrinter* printer, bool preview);

  // Window (client) coordinates; rect null means the whole client area.
  void InvalidateRect(const QRect* rect, bool erase = true);
  void InvalidateRect(const QRect& rect, bool erase = true) { InvalidateRect(&rect, erase); }
  void Invalidate(bool erase = true) { InvalidateRect(nullptr, erase); }
  void UpdateWindow();  // paints what is pending now
  QRect GetClientRect() const;  // (0, 0, client width, client height)

  // Routing: own handlers, then the document's.
  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

  // An image of the client area's size in which the given client rectangle is painted as
  // a repaint of it would paint it (erase included); the rest is black. For tests.
  QImage RenderClient(const QRect& clientRect);

  // The system window colour that backgrounds are erased with.
  static QColor GetSysColorWindow();

  // Runs command id as a key of this view would: this view's frame chain first (view,
  // document, child frame), then the main frame and the application.
  bool RunCommand(unsigned id);

  // Set by CDocument::AddView / RemoveView.
  void SetDocument(CDocument* doc) { m_pDocument = doc; }

 protected:
  // The paint path: erase when asked, then OnPrepareDC and OnDraw on a context clipped
  // to the repaint area. Scroll views add their scroll offset in OnPrepareDC.
  void PaintArea(QPainter& painter, const QRect& clientRect, bool erase);

  bool event(QEvent* e) override;  // lets Tab and Backtab reach the key tables
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  // The second press of a quick pair is still a press (the scroll area would drop it).
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  CDocument* m_pDocument = nullptr;

 private:
  void PrintJob(CPrintInfo& info);

  bool m_bErasePending = true;
  QRegion m_noEraseRegion;  // invalidated without erase since the last paint
};
