#include "framework/scroll_view.h"

#include <QColor>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "framework/dc.h"

CScrollView::CScrollView(QWidget* parent) : CView(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CScrollView::SetScrollSizes(int, QSize total, QSize page, QSize line) {
  m_totalSize = total;
  m_pageSize = page.isEmpty() ? QSize(total.width() / 10, total.height() / 10) : page;
  m_lineSize = line.isEmpty() ? QSize(m_pageSize.width() / 10, m_pageSize.height() / 10) : line;
  UpdateBars();
  Invalidate(true);
}

QSize CScrollView::ClientSizeWithBarsFor(QSize total) const {
  // Decided from the room without any bar, never from the bars shown at the moment: a bar
  // takes room itself, so judging by the current client would keep bars that are no longer
  // needed once the window has grown to hold the whole picture.
  const QSize full = maximumViewportSize();  // already less any always-on bar
  const bool hAsNeeded = horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
  const bool vAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
  const int hExtent = horizontalScrollBar()->sizeHint().height();
  const int vExtent = verticalScrollBar()->sizeHint().width();
  bool needH = hAsNeeded && total.width() > full.width();
  bool needV = vAsNeeded && total.height() > full.height();
  // One bar can make the other needed by the room it takes.
  if (needH && !needV) needV = vAsNeeded && total.height() > full.height() - hExtent;
  if (needV && !needH) needH = hAsNeeded && total.width() > full.width() - vExtent;
  return QSize(full.width() - (needV ? vExtent : 0), full.height() - (needH ? hExtent : 0));
}

void CScrollView::UpdateBars() {
  // With a range for exactly the bars that are needed, Qt shows exactly those.
  const QSize client = ClientSizeWithBarsFor(m_totalSize);
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, std::max(0, m_totalSize.width() - client.width()));
  v->setRange(0, std::max(0, m_totalSize.height() - client.height()));
  h->setPageStep(std::max(1, m_pageSize.width()));
  v->setPageStep(std::max(1, m_pageSize.height()));
  h->setSingleStep(std::max(1, m_lineSize.width()));
  v->setSingleStep(std::max(1, m_lineSize.height()));
}

QPoint CScrollView::GetScrollPosition() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(QPoint point) {
  // The bars clamp to 0 .. total - client and call scrollContentsBy for the move.
  horizontalScrollBar()->setValue(point.x());
  verticalScrollBar()->setValue(point.y());
}

void CScrollView::FillOutsideRect(CDC* pDC, QColor color) {
  const QRect client = GetClientRect();
  const QPoint pos = GetScrollPosition();
  const int right = m_totalSize.width() - pos.x();   // picture's right edge in the window
  const int bottom = m_totalSize.height() - pos.y();
  if (right < client.width()) {
    pDC->FillSolidRect(QRect(QPoint(right, 0), QPoint(client.width() - 1, client.height() - 1)), color);
  }
  if (bottom < client.height()) {
    const int r = std::min(right, client.width()) - 1;
    if (r >= 0) pDC->FillSolidRect(QRect(QPoint(0, bottom), QPoint(r, client.height() - 1)), color);
  }
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  CView::OnPrepareDC(pDC, pInfo);
  if (!pDC->IsPrinting()) pDC->SetViewportOrg(-GetScrollPosition());
}

void CScrollView::scrollContentsBy(int dx, int dy) {
  viewport()->scroll(dx, dy);
}

bool CScrollView::event(QEvent* e) {
  // Qt lays out the bars on this resize by the ranges they have at that moment, and the
  // viewport's resize (resizeEvent) only comes afterwards: set the ranges for the new size
  // first, or a bar that is not needed would stand until a later layout.
  if (e->type() == QEvent::Resize) UpdateBars();
  return CView::event(e);
}

void CScrollView::resizeEvent(QResizeEvent* e) {
  CView::resizeEvent(e);
  UpdateBars();
}
