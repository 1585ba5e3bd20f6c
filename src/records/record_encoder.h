#pragma once
// Appends records to a byte buffer, exactly as they travel.

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/cell.h"
#include "records/records.h"

class CRecordEncoder {
 public:
  // Swaps left/right and top/bottom where they are the wrong way round.
  static CellRect Normalize(CellRect rect);

  static void AppendInt(std::vector<std::uint8_t>& out, std::int32_t value);
  static void AppendCell(std::vector<std::uint8_t>& out, cell value);

  // The tag and the fields the record table gives it.
  static void AppendRecord(std::vector<std::uint8_t>& out, std::int32_t tag,
                           std::initializer_list<std::int32_t> fields);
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
    if (count <= static_cast<std::uint64_t>(kMaxPictureCells)) {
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

  // The same record, a row at a time: getRow(x, y, cells, count) puts the count cells
  // from (x, y) to the right into cells, as getCell would give each. getCell is still
  // asked, cell by cell, for a rectangle too large to send in one piece.
  template <class GetRow, class GetCell>
  static void AppendCellRows(std::vector<std::uint8_t>& out, CellRect rect, GetRow&& getRow,
                             GetCell&& getCell) {
    const CellRect n = Normalize(rect);
    const auto columns = static_cast<std::uint64_t>(std::int64_t{n.right} - n.left);
    const auto rows = static_cast<std::uint64_t>(std::int64_t{n.bottom} - n.top);
    if (columns * rows == 0 || columns * rows > static_cast<std::uint64_t>(kMaxPictureCells)) {
      AppendCells(out, rect, getCell);
      return;
    }
    AppendCellsHeader(out, rect);
    const int count = static_cast<int>(columns);
    std::vector<cell> row(columns);
    std::size_t at = out.size();
    out.resize(at + columns * rows * kCellBytes);
    for (std::int64_t y = n.top; y < n.bottom; ++y) {
      getRow(n.left, static_cast<int>(y), row.data(), count);
      std::uint8_t* p = out.data() + at;
      // Attribute first: the machine's own cells when it is little-endian.
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, row.data(), columns * kCellBytes);
      } else {
        for (int x = 0; x < count; ++x) {
          p[2 * x] = static_cast<std::uint8_t>(row[static_cast<std::size_t>(x)]);
          p[2 * x + 1] = static_cast<std::uint8_t>(row[static_cast<std::size_t>(x)] >> 8);
        }
      }
      at += columns * kCellBytes;
    }
  }
};
