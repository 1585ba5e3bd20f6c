#pragma once
// A view whose logical area (the total size, in pixels) is larger than its window. The
// scroll position (sx, sy) is the logical point at the client area's top-left corner;
// it stays within 0 .. total - client on each axis. Scroll bar positions are 32-bit, so
// dragging a thumb reaches every row of a tall picture.

#include <QSize>

#include "framework/view.h"

class QColor;

constexpr int MM_TEXT = 1;  // one logical pixel is one device pixel

class CScrollView : public CView {
  Q_OBJECT

 public:
  explicit CScrollView(QWidget* parent = nullptr);

  // page and line are the steps of a trough click and an arrow click; empty means a tenth
  // of the total and a tenth of the page. The scroll position is clamped to the new range.
  void SetScrollSizes(int mapMode, QSize total, QSize page = QSize(), QSize line = QSize());
  QSize GetTotalSize() const { return m_totalSize; }
  QSize GetPageSize() const { return m_pageSize; }
  QSize GetLineSize() const { return m_lineSize; }

  QPoint GetScrollPosition() const;
  // Clamps each coordinate to 0 .. total - client, moves the window content and repaints
  // what the move uncovers.
  void ScrollToPosition(QPoint point);

  // Fills the part of the client area outside the total size: the strip right of the
  // total width over the full height, and the strip below the total height under it.
  // pDC is the context OnEraseBkgnd gets (client coordinates).
  void FillOutsideRect(CDC* pDC, QColor color);

  // Moves the origin by minus the scroll position (not on a printer).
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

 protected:
  bool event(QEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void UpdateBars();
  // The client size once the bars that total needs are shown (and no others).
  QSize ClientSizeWithBarsFor(QSize total) const;

  QSize m_totalSize;
  QSize m_pageSize;
  QSize m_lineSize;
};
