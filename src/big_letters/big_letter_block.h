#pragma once
// A word in big letters, ready to go into a picture: a block of cells of which only the
// present ones are put in (the rest leave the picture as it is), and the characters of
// the word the font could not draw.

#include <string>
#include <vector>

#include "model/cell.h"

struct CBigLetterBlock {
  int width = 0;
  int height = 0;
  std::vector<cell> cells;               // width x height, row after row
  std::vector<unsigned char> present;    // 1 where the block puts its cell
  std::string missing;                   // code page 437, each character once, in order

  bool IsEmpty() const { return width == 0 || height == 0; }
  bool IsPresent(int x, int y) const { return present[static_cast<std::size_t>(y) * width + x] != 0; }
  cell At(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
};
