#include "records/grid_applier.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "model/row_cell_grid.h"
#include "records/records.h"

CGridApplier::Size CGridApplier::GridSize() const {
  const CCellGrid* grid = Grid();
  return grid != nullptr ? Size{grid->width, grid->height} : Size{0, 0};
}

void CGridApplier::StoreRows(CellRect onGrid, const cell* cells, std::int64_t stride) {
  CCellGrid& grid = *Grid();
  const int count = onGrid.right - onGrid.left;
  if (!CRowCellGrid::IsPlain(grid)) {
    for (int y = onGrid.top; y < onGrid.bottom; ++y, cells += stride)
      for (int i = 0; i < count; ++i) grid.SetCell(onGrid.left + i, y, cells[i]);
    return;
  }
  auto& plain = static_cast<CRowCellGrid&>(grid);
  for (int y = onGrid.top; y < onGrid.bottom; ++y, cells += stride) {
    if constexpr (std::endian::native == std::endian::little) {
      // A row of the plain grid holds the cells' own bytes.
      std::memcpy(plain.RowBytes(y) + std::size_t{kCellBytes} * onGrid.left, cells, std::size_t{kCellBytes} * count);
    } else {
      plain.CRowCellGrid::PutRow(onGrid.left, y, cells, count);
    }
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

inline bool CGridApplier::Clip(CellRect& rect) const {
  const Size size = GridSize();
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, size.width);
  rect.bottom = std::min(rect.bottom, size.height);
  return rect.right > rect.left && rect.bottom > rect.top;
}

void CGridApplier::OnCellsBegin(const CellRect&) {
  ApplyPendingSize();
  ++m_nSpent;
}

void CGridApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  if (count <= 0 || y == INT_MAX) return;  // no grid has that row; y + 1 must not wrap
  // 64-bit: a run handed over by hand may reach past the last int.
  CellRect onGrid{x, y, static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + count, INT_MAX)), y + 1};
  if (Clip(onGrid)) StoreRows(onGrid, cells + (onGrid.left - x), count);
}

void CGridApplier::OnCellRows(const CellRect& rows, const cell* cells) {
  CellRect onGrid = rows;
  if (!Clip(onGrid)) return;
  // 64-bit: a rectangle from the wire may span any 32-bit range.
  const std::int64_t stride = std::int64_t{rows.right} - rows.left;
  StoreRows(onGrid, cells + (std::int64_t{onGrid.top} - rows.top) * stride + (onGrid.left - rows.left), stride);
}

void CGridApplier::OnCellsEnd(const CellRect& rect) {
  CellRect onGrid = rect;
  if (Clip(onGrid)) CellsApplied(onGrid);
}

void CGridApplier::OnInsertRow(std::int32_t row) {
  ApplyPendingSize();
  // A new row to hold and its cells to blank.
  const Size size = GridSize();
  m_nSpent += kRowCostCells + size.width;
  if (row >= 0 && row < size.height) InsertGridRow(row);
}
