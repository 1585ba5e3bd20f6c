/*
 * Clips decoded records to the grid before storing them, with single cells going through the same
 * path as runs.
 */
#include "records/grid_applier.h"

#include <algorithm>

#include "model/cell_grid.h"

void CGridApplier::OnSize(std::int32_t width, std::int32_t height) {
  if (m_pGrid != nullptr) m_pGrid->Resize(width, height);
}

void CGridApplier::OnCell(int x, int y, cell value) { OnCellRun(x, y, &value, 1); }

void CGridApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  if (m_pGrid == nullptr || y < 0 || y >= m_pGrid->height || x >= m_pGrid->width || x + count <= 0) return;
  // Clips both ends: with x = -2, count = 5 and width 10, from is 2 and to is 5, so three cells
  // land at column 0.
  const int from = std::max(0, -x);
  const int to = std::min(count, m_pGrid->width - x);
  m_pGrid->PutRow(x + from, y, cells + from, to - from);
}

void CGridApplier::OnInsertRow(std::int32_t row) {
  if (m_pGrid != nullptr && row >= 0 && row < m_pGrid->height) m_pGrid->InsertRow(row);
}
