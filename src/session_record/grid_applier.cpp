/*
 * Applies decoded records to a cell grid, clipping runs and ignoring cells and row numbers that
 * fall outside it.
 */
#include "session_record/grid_applier.h"

#include <algorithm>

#include "model/cell_grid.h"

void CGridApplier::OnSize(std::int32_t width, std::int32_t height) { m_grid.Resize(width, height); }

void CGridApplier::OnCell(int x, int y, cell value) {
  if (x >= 0 && y >= 0 && x < m_grid.width && y < m_grid.height) m_grid.SetCell(x, y, value);
}

void CGridApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  if (y < 0 || y >= m_grid.height || x >= m_grid.width || x + count <= 0) return;
  // With x = -3, count = 10 and width 5, cells 3 to 7 land in columns 0 to 4.
  const int from = std::max(0, -x);
  const int to = std::min(count, m_grid.width - x);
  m_grid.PutRow(x + from, y, cells + from, to - from);
}

void CGridApplier::OnInsertRow(std::int32_t row) {
  if (row >= 0 && row < m_grid.height) m_grid.InsertRow(row);
}
