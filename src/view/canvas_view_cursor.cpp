// CCanvasView: cursor movement and scrolling the cursor into view. Movement changes only
// the view: never the picture, the modified flag or the connection; it only ends the
// step of undo that typing was adding to.

#include <algorithm>

#include "core/document_core.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "view/canvas_view.h"

// Moves the cursor by keys and scrolls just far enough to show its cell. Each movement command
// first runs FollowPicture, which ensures a grid with cells and a cursor inside it, then changes
// the cursor, scrolls, and repaints the old and new cells. Scrolling comes before repainting
// because repaint areas are computed from the scroll position of the moment. Moves to an edge go
// through JumpTo, as do page moves that would reach one.
void CCanvasView::EnsureCursorVisible() {
  const int left = m_nCursorCol * m_nCellWidth;
  const int top = m_nCursorRow * m_nCellHeight;
  const int right = left + m_nCellWidth;
  const int bottom = top + m_nCellHeight;

  // Both steps compare against the rectangle visible before either scroll.
  const QPoint s = GetScrollPosition();
  const QRect client = GetClientRect();
  const int visLeft = s.x(), visTop = s.y();
  const int visRight = s.x() + client.width(), visBottom = s.y() + client.height();

  if (visTop > top) {
    ScrollToPosition(QPoint(s.x(), top));
  } else if (visBottom < bottom) {
    // Puts the cell's lower edge on the window's: a bottom of 416 in a client 400 high scrolls to
    // 16.
    ScrollToPosition(QPoint(s.x(), bottom - client.height()));
  }
  // Read again, since the vertical step may have moved it and the sideways scroll must keep that
  // result.
  const int y = GetScrollPosition().y();
  if (visLeft > left) {
    ScrollToPosition(QPoint(left, y));
  } else if (visRight < right) {
    ScrollToPosition(QPoint(right - client.width(), y));
  }
}

int CCanvasView::GetPageRows() const {
  CPicture* picture = GetPicture();
  const int glyphHeight = picture && picture->font ? picture->font->glyphHeight : m_nCellHeight;
  // Avoids dividing by zero, and still lets a page step move one row.
  if (glyphHeight <= 0) return 1;
  return GetClientRect().height() / glyphHeight + 1;
}

void CCanvasView::OnCursorUp() {
  if (!FollowPicture() || m_nCursorRow <= 0) return;
  --m_nCursorRow;
  EnsureCursorVisible();
  // Old and new cell are neighbours, so one rectangle covers both.
  RepaintCells(m_nCursorCol, m_nCursorRow, m_nCursorCol, m_nCursorRow + 1, false);
}

void CCanvasView::OnCursorDown() {
  if (!FollowPicture() || m_nCursorRow >= GetGrid()->height - 1) return;
  ++m_nCursorRow;
  EnsureCursorVisible();
  RepaintCells(m_nCursorCol, m_nCursorRow - 1, m_nCursorCol, m_nCursorRow, false);
}

void CCanvasView::OnCursorLeft() {
  if (!FollowPicture() || m_nCursorCol <= 0) return;
  --m_nCursorCol;
  EnsureCursorVisible();
  RepaintCells(m_nCursorCol, m_nCursorRow, m_nCursorCol + 1, m_nCursorRow, false);
}

void CCanvasView::OnCursorRight() {
  if (!FollowPicture() || m_nCursorCol >= GetGrid()->width - 1) return;
  ++m_nCursorCol;
  EnsureCursorVisible();
  RepaintCells(m_nCursorCol - 1, m_nCursorRow, m_nCursorCol, m_nCursorRow, false);
}

// Does not clamp: the caller passes a cell inside the picture. The two cells may lie far apart, so
// they are repainted separately.
void CCanvasView::JumpTo(int col, int row) {
  const int oldCol = m_nCursorCol, oldRow = m_nCursorRow;
  m_nCursorCol = col;
  m_nCursorRow = row;
  EnsureCursorVisible();
  RepaintCell(oldCol, oldRow, true);
  RepaintCell(m_nCursorCol, m_nCursorRow, true);
}

void CCanvasView::OnRowStart() {
  if (FollowPicture()) JumpTo(0, m_nCursorRow);
}

void CCanvasView::OnRowEnd() {
  if (FollowPicture()) JumpTo(GetGrid()->width - 1, m_nCursorRow);
}

void CCanvasView::OnFirstRow() {
  if (FollowPicture()) JumpTo(m_nCursorCol, 0);
}

void CCanvasView::OnLastRow() {
  if (FollowPicture()) JumpTo(m_nCursorCol, GetGrid()->height - 1);
}

void CCanvasView::OnFirstCell() {
  if (FollowPicture()) JumpTo(0, 0);
}

void CCanvasView::OnLastCell() {
  if (FollowPicture()) JumpTo(GetGrid()->width - 1, GetGrid()->height - 1);
}

void CCanvasView::OnPageDown() {
  if (!FollowPicture()) return;
  const int p = GetPageRows();
  const int height = GetGrid()->height;
  // With 100 rows and a page of 26, row 72 moves to 98, while row 73 and below jump to the last
  // row, 99.
  if (m_nCursorRow < height - p - 1) {
    const QPoint s = GetScrollPosition();
    // The view moves a whole page with the cursor, so the cursor keeps its screen line.
    const int oldRow = m_nCursorRow;
    m_nCursorRow += p;
    ScrollToPosition(QPoint(s.x(), s.y() + p * m_nCellHeight));
    EnsureCursorVisible();
    RepaintCell(m_nCursorCol, oldRow, true);
    RepaintCell(m_nCursorCol, m_nCursorRow, true);
  } else {
    JumpTo(m_nCursorCol, height - 1);
  }
}

void CCanvasView::OnPageUp() {
  if (!FollowPicture()) return;
  const int p = GetPageRows();
  // With a page of 26, row 27 moves to row 1, and row 26 or less jumps to the first row.
  if (m_nCursorRow > p) {
    const QPoint s = GetScrollPosition();
    const int oldRow = m_nCursorRow;
    m_nCursorRow -= p;
    ScrollToPosition(QPoint(s.x(), s.y() - p * m_nCellHeight));
    EnsureCursorVisible();
    RepaintCell(m_nCursorCol, oldRow, true);
    RepaintCell(m_nCursorCol, m_nCursorRow, true);
  } else {
    JumpTo(m_nCursorCol, 0);
  }
}
