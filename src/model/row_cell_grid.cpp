#include "model/row_cell_grid.h"

#include <algorithm>
#include <cstring>

namespace {

std::unique_ptr<std::uint8_t[]> NewRowBuffer(int width) {
  // Not zeroed: every buffer is blanked before anyone reads it.
  return std::make_unique_for_overwrite<std::uint8_t[]>(2 * static_cast<size_t>(width));
}

}  // namespace

CRowCellGrid::CRowCellGrid(int width, int height) : CCellGrid(width, height) {
  CRowCellGrid::Resize(width, height);
}

CRowCellGrid::~CRowCellGrid() = default;

BOOL CRowCellGrid::Resize(int newWidth, int newHeight) {
  newWidth = std::max(newWidth, 0);
  newHeight = std::max(newHeight, 0);
  // Build the new storage before dropping the old, so a failed allocation leaves the
  // grid as it was rather than with sizes that no longer match its buffers.
  std::vector<std::unique_ptr<std::uint8_t[]>> fresh(static_cast<size_t>(newHeight));
  // Every row a copy of the first, blanked cell by cell here: blanking through the
  // virtual setters cost ten times as much, and a peer's resize runs on the UI thread.
  const std::size_t rowBytes = 2 * static_cast<std::size_t>(newWidth);
  for (std::size_t y = 0; y < fresh.size(); ++y) {
    fresh[y] = NewRowBuffer(newWidth);
    std::uint8_t* row = fresh[y].get();
    if (y != 0) {
      std::memcpy(row, fresh[0].get(), rowBytes);
      continue;
    }
    for (std::uint8_t* p = row; p != row + rowBytes; p += 2) {
      p[0] = static_cast<std::uint8_t>(kBlankAttribute);
      p[1] = static_cast<std::uint8_t>(kBlankCharacter);
    }
  }
  rows.swap(fresh);
  width = newWidth;
  height = newHeight;
  return 1;
}

void CRowCellGrid::StoreAttribute(int x, int y, int attr) {
  if (Contains(x, y)) rows[y][2 * x] = static_cast<std::uint8_t>(attr);
}

void CRowCellGrid::StoreCharacter(int x, int y, int ch) {
  if (Contains(x, y)) rows[y][2 * x + 1] = static_cast<std::uint8_t>(ch);
}

void CRowCellGrid::StoreForeground(int x, int y, int fg) {
  if (!Contains(x, y)) return;
  std::uint8_t& a = rows[y][2 * x];
  a = static_cast<std::uint8_t>((a & 0xF0) | (fg & 0x0F));
}

void CRowCellGrid::StoreBackground(int x, int y, int bg) {
  if (!Contains(x, y)) return;
  std::uint8_t& a = rows[y][2 * x];
  a = static_cast<std::uint8_t>((a & 0x0F) | ((bg << 4) & 0xF0));
}

std::uint8_t CRowCellGrid::GetAttribute(int x, int y) const {
  return Contains(x, y) ? rows[y][2 * x] : static_cast<std::uint8_t>(kBlankAttribute);
}

std::uint8_t CRowCellGrid::GetCharacter(int x, int y) const {
  return Contains(x, y) ? rows[y][2 * x + 1] : static_cast<std::uint8_t>(kBlankCharacter);
}

void CRowCellGrid::InsertRow(int row) {
  if (static_cast<unsigned>(row) >= static_cast<unsigned>(height)) return;
  std::unique_ptr<std::uint8_t[]> fresh = NewRowBuffer(width);
  // The bottom row's buffer is dropped; the ones from row down move one place.
  std::move_backward(rows.begin() + row, rows.end() - 1, rows.end());
  rows[row] = std::move(fresh);
  FillRowRun(0, row, kBlankAttribute, kBlankCharacter, 0);
}

std::unique_ptr<CCellGrid> CRowCellGrid::CreateGrid(int newWidth, int newHeight) const {
  return std::make_unique<CRowCellGrid>(newWidth, newHeight);
}
