#pragma once
// Appends records to a byte buffer, exactly as they travel.

#include <cstdint>
#include <vector>

#include "model/cell.h"
#include "net/records.h"

class CRecordEncoder {
 public:
  // Swaps left/right and top/bottom where they are the wrong way round.
  static CellRect Normalize(CellRect rect);

  static void AppendInt(std::vector<std::uint8_t>& out, std::int32_t value);
  static void AppendCell(std::vector<std::uint8_t>& out, cell value);

  static void AppendTerminate(std::vector<std::uint8_t>& out);
  static void AppendSize(std::vector<std::uint8_t>& out, std::int32_t width,
                         std::int32_t height);
  static void AppendInsertRow(std::vector<std::uint8_t>& out, std::int32_t row);
  // Tag and normalised rectangle; the caller appends the cells row by row. Returns the
  // rectangle written.
  static CellRect AppendCellsHeader(std::vector<std::uint8_t>& out, CellRect rect);

  // A whole REC_CELLS: getCell(x, y) gives each cell of the normalised rectangle, rows
  // from top to bottom, each row from left to right.
  template <class GetCell>
  static void AppendCells(std::vector<std::uint8_t>& out, CellRect rect, GetCell&& getCell) {
    const CellRect r = AppendCellsHeader(out, rect);
    const auto columns = static_cast<std::uint64_t>(std::int64_t{r.right} - r.left);
    const auto rows = static_cast<std::uint64_t>(std::int64_t{r.bottom} - r.top);
    // Both sides are below 2^32, so the product cannot wrap in 64 bits.
    const std::uint64_t count = columns * rows;
    if (count == 0) return;
    if (count <= static_cast<std::uint64_t>(kMaxGridCells)) {
      // Sized once and written in place: the common whole-picture case stays cheap.
      std::size_t at = out.size();
      out.resize(at + count * kCellBytes);
      std::uint8_t* p = out.data() + at;
      for (std::int64_t y = r.top; y < r.bottom; ++y)
        for (std::int64_t x = r.left; x < r.right; ++x) {
          const cell v = getCell(static_cast<int>(x), static_cast<int>(y));
          *p++ = static_cast<std::uint8_t>(v);  // attribute first
          *p++ = static_cast<std::uint8_t>(v >> 8);
        }
      return;
    }
    for (std::int64_t y = r.top; y < r.bottom; ++y)
      for (std::int64_t x = r.left; x < r.right; ++x)
        AppendCell(out, getCell(static_cast<int>(x), static_cast<int>(y)));
  }
};
