#include "model/row_cell_grid.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

namespace {

std::unique_ptr<std::uint8_t[]> NewRowBuffer(int width) {
  // Not zeroed: every buffer is blanked, or written whole, before anyone reads it.
  return std::make_unique_for_overwrite<std::uint8_t[]>(2 * static_cast<size_t>(width));
}

}  // namespace

CRowCellGrid::CRowCellGrid(int width, int height) : CCellGrid(width, height) {
  CRowCellGrid::Resize(width, height);
}

CRowCellGrid::~CRowCellGrid() = default;

BOOL CRowCellGrid::Resize(int newWidth, int newHeight) {
  ResizeForOverwrite(newWidth, newHeight);
  // Every row a copy of the first, blanked cell by cell here: blanking through the
  // virtual setters cost ten times as much, and a peer's resize runs on the UI thread.
  const std::size_t rowBytes = 2 * static_cast<std::size_t>(width);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    std::uint8_t* row = rows[y].get();
    if (y != 0) {
      std::memcpy(row, rows[0].get(), rowBytes);
      continue;
    }
    for (std::uint8_t* p = row; p != row + rowBytes; p += 2) {
      p[0] = static_cast<std::uint8_t>(kBlankAttribute);
      p[1] = static_cast<std::uint8_t>(kBlankCharacter);
    }
  }
  return 1;
}

void CRowCellGrid::ResizeForOverwrite(int newWidth, int newHeight) {
  newWidth = std::max(newWidth, 0);
  newHeight = std::max(newHeight, 0);
  // The same size keeps the same rows as they are, spared a pass over the row list.
  if (newWidth == width && rows.size() == static_cast<std::size_t>(newHeight)) {
    height = newHeight;
    return;
  }
  std::vector<std::unique_ptr<std::uint8_t[]>> fresh(static_cast<size_t>(newHeight));
  // Rows of the same width are kept rather than freed and taken anew: fresh memory costs
  // a page fault a page, which is most of a large resize. The new rows are allocated
  // before any old one moves, so a failed allocation leaves the grid as it was.
  const std::size_t kept = newWidth == width ? std::min(rows.size(), fresh.size()) : 0;
  for (std::size_t y = kept; y < fresh.size(); ++y) fresh[y] = NewRowBuffer(newWidth);
  for (std::size_t y = 0; y < kept; ++y) fresh[y] = std::move(rows[y]);
  rows.swap(fresh);
  width = newWidth;
  height = newHeight;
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

void CRowCellGrid::SetHeight(int newHeight) {
  newHeight = std::max(newHeight, 0);
  const int old = height;
  // Allocated before the size changes, so a failed allocation leaves the grid as it was.
  rows.reserve(static_cast<std::size_t>(newHeight));
  while (static_cast<int>(rows.size()) < newHeight) rows.push_back(NewRowBuffer(width));
  rows.resize(static_cast<std::size_t>(newHeight));
  height = newHeight;
  for (int y = old; y < newHeight; ++y) FillRowRun(0, y, kBlankAttribute, kBlankCharacter, 0);
}

std::unique_ptr<CCellGrid> CRowCellGrid::CreateGrid(int newWidth, int newHeight) const {
  return std::make_unique<CRowCellGrid>(newWidth, newHeight);
}



namespace {

// The part [from, to) of a run of count cells at column x that lies on a row of width
// cells; empty when none does. 64-bit, so x + count cannot wrap.
struct RunOnRow {
  std::int64_t from;
  std::int64_t to;
};

RunOnRow ClipRun(int x, int count, int width) {
  const std::int64_t start = std::max<std::int64_t>(x, 0);
  const std::int64_t end = std::min<std::int64_t>(std::int64_t{x} + count, width);
  return {start, std::max(start, end)};
}

}  // namespace

void CRowCellGrid::CopyFrom(const CCellGrid& src) {
  if (&src == this || !IsPlain(*this) || !IsPlain(src)) return CCellGrid::CopyFrom(src);
  const auto& from = static_cast<const CRowCellGrid&>(src);
  Resize(from.width, from.height);
  const std::size_t rowBytes = 2 * static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) std::memcpy(rows[y].get(), from.rows[y].get(), rowBytes);
}

void CRowCellGrid::PutRow(int x, int y, const cell* cells, int count) {
  if (!IsPlain(*this)) return CCellGrid::PutRow(x, y, cells, count);
  if (count == 0) count = width;
  if (count < 0 || !Contains(0, y)) return;
  const RunOnRow run = ClipRun(x, count, width);
  if (run.to == run.from) return;
  std::uint8_t* out = rows[y].get() + 2 * run.from;
  const cell* in = cells + (run.from - x);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, in, static_cast<std::size_t>(2 * (run.to - run.from)));
  } else {
    for (std::int64_t i = run.from; i < run.to; ++i, ++in, out += 2) {
      out[0] = static_cast<std::uint8_t>(*in);
      out[1] = static_cast<std::uint8_t>(*in >> 8);
    }
  }
}

void CRowCellGrid::GetRow(int x, int y, cell* cells, int count) const {
  if (!IsPlain(*this)) return CCellGrid::GetRow(x, y, cells, count);
  if (count == 0) count = width;
  if (count <= 0) return;
  const RunOnRow run = Contains(0, y) ? ClipRun(x, count, width) : RunOnRow{0, 0};
  // What lies off the grid reads as blank, as GetCell answers there.
  if (run.to == run.from) {
    std::fill(cells, cells + count, kBlankCell);
    return;
  }
  std::fill(cells, cells + (run.from - x), kBlankCell);
  std::fill(cells + (run.to - x), cells + count, kBlankCell);
  const std::uint8_t* in = rows[y].get() + 2 * run.from;
  cell* out = cells + (run.from - x);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, in, static_cast<std::size_t>(2 * (run.to - run.from)));
  } else {
    for (std::int64_t i = run.from; i < run.to; ++i, in += 2) *out++ = MakeCell(in[0], in[1]);
  }
}
