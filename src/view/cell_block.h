#pragma once
// A rectangle of cells lifted out of a picture or about to go into one: what Copy puts
// on the clipboard and Paste takes from it.

#include <cstdint>
#include <vector>

#include "model/cell.h"

struct CCellBlock {
  int width = 0;
  int height = 0;
  std::vector<cell> cells;          // row after row
  // Empty, or one flag per cell: 0 where the block has nothing (past the end of a
  // pasted line of text), so the picture keeps what it holds there.
  std::vector<std::uint8_t> present;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Has(int x, int y) const { return present.empty() || present[static_cast<std::size_t>(y) * width + x] != 0; }
};
