#include "records/grid_applier.h"

#include <algorithm>

#include "model/row_cell_grid.h"
#include "records/records.h"

std::int32_t CGridApplier::GridWidth() const {
  const CCellGrid* grid = Grid();
  return grid != nullptr ? grid->width : 0;
}

std::int32_t CGridApplier::GridHeight() const {
  const CCellGrid* grid = Grid();
  return grid != nullptr ? grid->height : 0;
}

void CGridApplier::StoreRow(int x, int y, const cell* cells, int count) {
  CCellGrid& grid = *Grid();
  if (CRowCellGrid::IsPlain(grid)) {
    static_cast<CRowCellGrid&>(grid).CRowCellGrid::PutRow(x, y, cells, count);
  } else {
    for (int i = 0; i < count; ++i) grid.SetCell(x + i, y, cells[i]);
  }
}

bool CGridApplier::ResizeGrid(std::int32_t width, std::int32_t height) {
  if (CCellGrid* grid = Grid()) grid->Resize(width, height);
  return true;
}

void CGridApplier::InsertGridRow(std::int32_t row) { Grid()->InsertRow(row); }

void CGridApplier::OnSize(std::int32_t width, std::int32_t height) {
  ++m_nSpent;
  if (!m_bPutOffSizes) {
    ApplySize(width, height);
    return;
  }
  m_bSizePending = true;
  m_nPendingWidth = width;
  m_nPendingHeight = height;
}

void CGridApplier::ApplySize(std::int32_t width, std::int32_t height) {
  // What holding the new picture costs (records.h), which is what making it costs.
  m_nSpent += PictureCost(width, height);
  ++m_nResizes;
  if (!ResizeGrid(width, height)) m_bSound = false;
}

void CGridApplier::ApplyPutOffSize() {
  m_bSizePending = false;
  ApplySize(m_nPendingWidth, m_nPendingHeight);
}

bool CGridApplier::Clip(CellRect& rect) const {
  const std::int32_t width = GridWidth();
  const std::int32_t height = GridHeight();
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, width);
  rect.bottom = std::min(rect.bottom, height);
  return rect.right > rect.left && rect.bottom > rect.top;
}

void CGridApplier::OnCellsBegin(const CellRect&) {
  ApplyPendingSize();
  ++m_nSpent;
}

void CGridApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  // 64-bit: a run handed over by hand may reach past the last int.
  const std::int64_t end = std::int64_t{x} + count;
  if (count <= 0 || y < 0 || y >= GridHeight()) return;
  const std::int32_t width = GridWidth();
  if (x >= width || end <= 0) return;
  const int from = std::max(x, 0);
  const int to = static_cast<int>(std::min<std::int64_t>(end, width));
  StoreRow(from, y, cells + (from - x), to - from);
}

void CGridApplier::OnCellRows(const CellRect& rows, const cell* cells) {
  CellRect onGrid = rows;
  if (!Clip(onGrid)) return;
  // 64-bit: a rectangle from the wire may span any 32-bit range.
  const std::int64_t stride = std::int64_t{rows.right} - rows.left;
  const int count = onGrid.right - onGrid.left;
  for (int y = onGrid.top; y < onGrid.bottom; ++y)
    StoreRow(onGrid.left, y, cells + (std::int64_t{y} - rows.top) * stride + (onGrid.left - rows.left), count);
}

void CGridApplier::OnCellsEnd(const CellRect& rect) {
  CellRect onGrid = rect;
  if (Clip(onGrid)) CellsApplied(onGrid);
}

void CGridApplier::OnInsertRow(std::int32_t row) {
  ApplyPendingSize();
  // A new row to hold and its cells to blank.
  m_nSpent += kRowCostCells + GridWidth();
  if (row >= 0 && row < GridHeight()) InsertGridRow(row);
}
