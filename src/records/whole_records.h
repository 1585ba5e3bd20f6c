#pragma once
// Whole original records in one buffer (what the server's framer passes on, or what a copy
// has sent), walked by the one description of the records: each with its layout (null for
// a word that is no original record's tag, which is skipped as a tag alone) and its bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/cell.h"
#include "records/record_table.h"

// The 32-bit little-endian field at p.
inline std::int32_t RecordInt(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24));
}

// The rectangle of the REC_CELLS record whose tag is at record.
inline CellRect CellsRect(const std::uint8_t* record) {
  const std::uint8_t* r = record + kTagBytes;
  return CellRect{RecordInt(r), RecordInt(r + 4), RecordInt(r + 8), RecordInt(r + 12)};
}

// fn(layout, record, length) for each record of bytes in order; one cut short by the end
// of the buffer gets what there is of it.
template <class Fn>
void ForEachWholeRecord(const std::uint8_t* bytes, std::size_t size, Fn&& fn) {
  std::size_t at = 0;
  while (at + kTagBytes <= size) {
    const CRecordLayout* layout = FindRecordLayout(RecordInt(bytes + at));
    std::size_t length = kTagBytes;
    if (layout != nullptr) {
      length += layout->ints * kIntBytes;
      if (layout->cells && at + length <= size) {
        const CellRect r = CellsRect(bytes + at);
        length += std::size_t{kCellBytes} * static_cast<std::size_t>(std::max(0, r.right - r.left)) *
                  static_cast<std::size_t>(std::max(0, r.bottom - r.top));
      }
    }
    length = std::min(length, size - at);
    fn(layout, bytes + at, length);
    at += length;
  }
}
