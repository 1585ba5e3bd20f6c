/*
 * Writes decoded records into the grid given to SetGrid and reports changed areas through the
 * callback. Cells are stored one by one without a report; OnCellsEnd then reports their rectangle
 * once.
 */
#include "net/record_applier.h"

#include <utility>

#include "model/cell_grid.h"

CRecordApplier::CRecordApplier(Invalidate invalidate) : m_invalidate(std::move(invalidate)) {}

void CRecordApplier::OnSize(std::int32_t width, std::int32_t height) {
  if (m_pGrid != nullptr) m_pGrid->Resize(width, height);
}

void CRecordApplier::OnCellsBegin(const CellRect&) {}

void CRecordApplier::OnCell(int x, int y, cell value) {
  if (m_pGrid != nullptr && x >= 0 && y >= 0 && x < m_pGrid->width && y < m_pGrid->height)
    m_pGrid->SetCell(x, y, value);
}

void CRecordApplier::OnCellsEnd(const CellRect& rect) {
  if (m_pGrid == nullptr) return;
  // Only the part on the grid: a rectangle from the wire may reach any 32-bit coordinate,
  // which no view could turn into pixels.
  CellRect r = rect;
  // On an 80-column grid, left -5 and right 100 become 0 and 80. A rectangle wholly outside ends
  // up empty or reversed and is not reported.
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > m_pGrid->width) r.right = m_pGrid->width;
  if (r.bottom > m_pGrid->height) r.bottom = m_pGrid->height;
  // Calling an empty std::function would throw, hence the test.
  if (r.right > r.left && r.bottom > r.top && m_invalidate) m_invalidate(r);
}

void CRecordApplier::OnInsertRow(std::int32_t row) {
  // A row equal to height is refused too.
  if (m_pGrid == nullptr || row < 0 || row >= m_pGrid->height) return;
  m_pGrid->InsertRow(row);
  CellRect all{0, 0, m_pGrid->width, m_pGrid->height};
  if (m_invalidate) m_invalidate(all);
}

void CRecordApplier::OnTerminate() {}

void CRecordApplier::OnUnknownTag(std::int32_t) {}
