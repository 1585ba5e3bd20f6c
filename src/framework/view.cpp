/*
 * Turns Qt's paint, key, mouse and focus events into the virtual On... handlers that a derived
 * view overrides. Screen painting and RenderClient share PaintArea; printing draws through the
 * same OnDraw, but on a page image. Keys are looked up in the accelerator tables and become either
 * a routed command or a character. Invalidation requests leave their erase wishes in
 * m_bErasePending and m_noEraseRegion, which the next paintEvent uses up.
 */
#include "framework/view.h"

#include <QApplication>
#include <cmath>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>

#include "framework/command_ids.h"
#include "framework/dc.h"
#include "framework/document.h"
#include "framework/key_dispatcher.h"
#include "framework/mdi_child_wnd.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/modal_service.h"
#include "framework/print_info.h"
#include "framework/win_app.h"

namespace {

// Page images larger than this are drawn at a lower resolution and scaled up.
constexpr qint64 kMaxPagePixels = 40'000'000;

}  // namespace

CView::CView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every pixel comes from OnEraseBkgnd or OnDraw; Qt must not clear first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
}

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

// Climbs the parents because Qt may put other widgets between the view and its frame.
CFrameWnd* CView::GetParentFrame() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<CFrameWnd*>(w)) return frame;
  }
  return nullptr;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, long, void*) { Invalidate(true); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnInvalidateCells(const CellRect&) {}

long CView::OnMessage(unsigned, quintptr, qintptr) { return 0; }

QColor CView::GetSysColorWindow() { return QApplication::palette().color(QPalette::Base); }

BOOL CView::OnEraseBkgnd(CDC* pDC) {
  pDC->FillSolidRect(GetClientRect(), GetSysColorWindow());
  return 1;
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnLButtonDown(unsigned, QPoint) {}

void CView::OnChar(unsigned, unsigned, unsigned) {}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// A preview goes ahead without the dialog. Otherwise anything but IDOK gives FALSE, and
// OnFilePrint stops before a page is drawn.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  if (pInfo->m_bPreview) return 1;
  return CModalService::Get().RunPrintDialog(*pInfo->m_pPrinter) == IDOK;
}

void CView::OnFilePrint() {
  QPrinter* printer = AfxGetApp() ? AfxGetApp()->GetPrinter() : nullptr;
  // The fallback printer lives on this stack frame, which is long enough because PrintJob finishes
  // before the function returns.
  QPrinter local(QPrinter::ScreenResolution);
  if (printer == nullptr) printer = &local;
  CPrintInfo info(printer);
  if (!OnPreparePrinting(&info)) return;
  PrintJob(info);
}

void CView::OnFilePrintPreview() {
  QPrinter* printer = AfxGetApp() ? AfxGetApp()->GetPrinter() : nullptr;
  QPrinter local(QPrinter::ScreenResolution);
  if (printer == nullptr) printer = &local;
  CModalService::Get().RunPrintPreview(*this, *printer);
}

void CView::PrintTo(QPrinter* printer, bool preview) {
  CPrintInfo info(printer, preview);
  // OnPreparePrinting is asked for a preview alone; a direct print skips it, as its default would
  // open the print dialog.
  if (preview && !OnPreparePrinting(&info)) return;
  PrintJob(info);
}

// Draws the pages one after another into a single reused image and copies that to the printer. If
// the painter cannot start on the printer, no page is drawn and neither OnBeginPrinting nor
// OnEndPrinting is called.
void CView::PrintJob(CPrintInfo& info) {
  QPrinter* printer = info.m_pPrinter;
  QPainter painter;
  if (!painter.begin(printer)) return;
  const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
  QSize size = page.size();
  // The page is drawn on an image so that the raster operations of OnDraw (the inverted
  // cursor) work on every printer.
  double scale = 1.0;
  const qint64 pixels = qint64(size.width()) * size.height();
  if (pixels > kMaxPagePixels) {
    // The square root shares the reduction between both sides. A page of 8000 x 10000 is 80
    // million pixels, so scale is about 0.707 and the image becomes 5656 x 7071, just under the
    // limit.
    scale = std::sqrt(double(kMaxPagePixels) / double(pixels));
    size = QSize(int(size.width() * scale), int(size.height() * scale));
  }
  QImage image(size, QImage::Format_RGB32);
  for (unsigned n = info.m_nMinPage; n <= info.m_nMaxPage; ++n) {
    info.m_nCurPage = n;
    // Stays in full page pixels even when the image is smaller; the painter's scale does the
    // conversion, so OnPrint need not know about it.
    info.m_rectDraw = QRect(QPoint(0, 0), page.size());
    image.fill(Qt::white);
    QPainter imagePainter(&image);
    if (scale != 1.0) imagePainter.scale(scale, scale);
    CDC dc(&imagePainter, info.m_rectDraw, true);
    imagePainter.setClipRect(info.m_rectDraw);
    // Comes after the page number and drawing rectangle are set, so the handler can read them. The
    // loop reads m_nMaxPage afresh, so a page count set here takes effect in this job.
    if (n == info.m_nMinPage) OnBeginPrinting(&dc, &info);
    OnPrepareDC(&dc, &info);
    OnPrint(&dc, &info);
    if (n == info.m_nMaxPage) OnEndPrinting(&dc, &info);
    // Painting on the image must end before the image is drawn onto the page.
    imagePainter.end();
    painter.drawImage(QRect(QPoint(0, 0), page.size()), image);
    // Skipped after the last page, which would otherwise be followed by a blank one.
    if (n != info.m_nMaxPage) printer->newPage();
  }
  painter.end();
}

// One erasing request makes the whole next paint erase, whatever its rectangle. Requests without
// erase are collected as a region instead, for paintEvent to compare with what it has to paint.
void CView::InvalidateRect(const QRect* rect, bool erase) {
  const QRect area = rect ? *rect : GetClientRect();
  if (erase) {
    m_bErasePending = true;
  } else {
    m_noEraseRegion += area;
  }
  viewport()->update(area);
}

void CView::UpdateWindow() { viewport()->repaint(); }

QRect CView::GetClientRect() const { return QRect(QPoint(0, 0), viewport()->size()); }

bool CView::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (HandleOwn(id, ui)) return true;
  return m_pDocument && m_pDocument->OnCmdMsg(id, ui);
}

// With both a main window and a child frame, DoCommand does the routing. Without a main window the
// child frame is tried, and without a child frame the view itself; in both cases the application
// comes last.
bool CView::RunCommand(unsigned id) {
  auto* child = qobject_cast<CMDIChildWnd*>(GetParentFrame());
  CMDIFrameWnd* main = AfxGetMainWnd();
  if (main && child) return main->DoCommand(id, child);
  if (child && child->OnCmdMsg(id, nullptr)) return true;
  if (!child && OnCmdMsg(id, nullptr)) return true;
  return AfxGetApp() && AfxGetApp()->OnCmdMsg(id, nullptr);
}

void CView::PaintArea(QPainter& painter, const QRect& clientRect, bool erase) {
  painter.setClipRect(clientRect);
  CDC dc(&painter, clientRect, false);
  // Erasing comes before OnPrepareDC, so it works in plain window coordinates even when that moves
  // the origin.
  if (erase) OnEraseBkgnd(&dc);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

QImage CView::RenderClient(const QRect& clientRect) {
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  PaintArea(painter, clientRect, true);
  return image;
}

bool CView::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // Keys that our tables or OnChar take must not fire a Qt shortcut instead (the MDI
    // sub-window's Ctrl+W close, for example).
    auto* ke = static_cast<QKeyEvent*>(e);
    auto* child = qobject_cast<CMDIChildWnd*>(GetParentFrame());
    CMDIFrameWnd* main = AfxGetMainWnd();
    KeyRoute r = CKeyDispatcher::Route(*ke, child ? child->GetAccelerators() : nullptr,
                                       main ? main->GetAccelerators() : nullptr);
    if (r.kind != KeyRoute::none) {
      // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which then
      // reaches keyPressEvent.
      e->accept();
      return true;
    }
  }
  if (e->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
      keyPressEvent(ke);  // not focus navigation: Tab is a key like any other here
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

// If a 10 x 10 corner was invalidated without erase but Qt asks for 20 x 20, part of the area lies
// outside m_noEraseRegion, so the paint erases.
void CView::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  // Skip the erase only when everything to paint was invalidated without one; a paint
  // that Qt asks for by itself (a grab, a new size, an expose) erases.
  const bool erase = m_bErasePending || !(e->region() - m_noEraseRegion).isEmpty();
  // Both records are reset before drawing, so an invalidation made by a drawing handler counts for
  // the next paint and is not lost.
  m_bErasePending = false;
  m_noEraseRegion = QRegion();
  PaintArea(painter, e->rect(), erase);
}

void CView::keyPressEvent(QKeyEvent* e) {
  auto* child = qobject_cast<CMDIChildWnd*>(GetParentFrame());
  CMDIFrameWnd* main = AfxGetMainWnd();
  const KeyRoute r = CKeyDispatcher::Route(*e, child ? child->GetAccelerators() : nullptr,
                                           main ? main->GetAccelerators() : nullptr);
  // Asked for before the key is acted on, since a command may destroy this view.
  if (AfxGetApp()) AfxGetApp()->ScheduleIdle();
  switch (r.kind) {
    case KeyRoute::command:
      e->accept();
      RunCommand(r.value);  // may close this view: touch nothing afterwards
      return;
    case KeyRoute::character:
      e->accept();
      OnChar(r.value, 1, 0);
      return;
    case KeyRoute::none:
      // An ignored key is passed on by Qt to the parent widget.
      e->ignore();
      return;
  }
}

void CView::mousePressEvent(QMouseEvent* e) {
  if (AfxGetApp()) AfxGetApp()->ScheduleIdle();
  // Any button takes the focus, and this comes before OnLButtonDown so that focusInEvent can first
  // make this the active view.
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return;
  unsigned flags = MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  if (e->modifiers() & Qt::AltModifier) flags |= MK_ALT;
  // A left press with Shift arrives as 0x0001 | 0x0004 = 0x0005.
  OnLButtonDown(flags, e->position().toPoint());
}

void CView::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  unsigned flags = MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  if (e->modifiers() & Qt::AltModifier) flags |= MK_ALT;
  OnMouseMove(flags, e->position().toPoint());
}

void CView::OnMouseMove(unsigned, QPoint) {}

void CView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Starts from 0, not MK_LBUTTON, because the left button is already up.
  unsigned flags = 0;
  if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  if (e->modifiers() & Qt::AltModifier) flags |= MK_ALT;
  OnLButtonUp(flags, e->position().toPoint());
}

void CView::OnLButtonUp(unsigned, QPoint) {}

void CView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  CFrameWnd* frame = GetParentFrame();
  // Must be read before SetActiveView replaces it. The old view is told that it lost activation
  // before this one is told that it gained it. When focus returns to the view that was already
  // active, just the second call is made.
  CView* previous = frame ? frame->GetActiveView() : nullptr;
  if (frame) frame->SetActiveView(this);
  if (previous && previous != this) previous->OnActivateView(0, this, previous);
  OnActivateView(1, this, previous);
}

void CView::resizeEvent(QResizeEvent* e) {
  // After a change of size the next paint erases, even where the area had been invalidated without
  // it.
  m_bErasePending = true;
  QAbstractScrollArea::resizeEvent(e);
}
