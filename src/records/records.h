#pragma once
// The record stream both directions of a connection carry: a 32-bit little-endian tag,
// then the fields of that record; the length follows from the tag (and, for REC_CELLS,
// from its rectangle). Tag 3 and tags above 4 are not assigned.

#include <cstdint>

#include "model/picture_limits.h"

constexpr std::int32_t REC_TERMINATE = 0;   // no fields
constexpr std::int32_t REC_SIZE = 1;        // width, height
constexpr std::int32_t REC_CELLS = 2;       // left, top, right, bottom, then the cells
constexpr std::int32_t REC_INSERT_ROW = 4;  // row

constexpr unsigned kTagBytes = 4;
constexpr unsigned kIntBytes = 4;
constexpr unsigned kCellBytes = 2;
constexpr unsigned kSizeRecordBytes = kTagBytes + 2 * kIntBytes;
constexpr unsigned kCellsHeaderBytes = kTagBytes + 4 * kIntBytes;
constexpr unsigned kInsertRowRecordBytes = kTagBytes + kIntBytes;

// Cells are not all a picture costs: every row is an allocation of its own, and its slot
// in the row list and the allocator's share cost about as much as 32 cells more. A peer's
// picture is bounded by both, so that a tall, narrow one (1 x 64 Mi is 64 Mi allocations,
// gigabytes for 128 MiB of cells) is refused while the worst one accepted costs little
// more than its cells: 64 Mi cells plus the rows of a 64 Ki-row picture.
constexpr std::int64_t kRowCostCells = 32;
constexpr std::int64_t kMaxPictureCost = kMaxPictureCells + std::int64_t{64} * 1024 * kRowCostCells;

// What holding a width x height picture costs, in cells; sides up to kMaxPictureCells.
constexpr std::int64_t PictureCost(std::int64_t width, std::int64_t height) {
  return height * (width + kRowCostCells);
}

// A picture a peer may make this end hold.
constexpr bool IsAcceptablePictureSize(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxPictureCells && height <= kMaxPictureCells &&
         width * height <= kMaxPictureCells && PictureCost(width, height) <= kMaxPictureCost;
}
