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

void CScrollView::UpdateBars() {
  const QSize client = viewport()->size();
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

void CScrollView::resizeEvent(QResizeEvent* e) {
  CView::resizeEvent(e);
  UpdateBars();
}
