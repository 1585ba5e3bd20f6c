#pragma once
// Test helpers: a grid written and read as lines of characters, '.' standing for the
// blank cell, so a case can state a whole grid at a glance.

#include <string>
#include <vector>

#include "model/cell_grid.h"

inline void WriteGridText(CCellGrid& grid, const std::vector<std::string>& lines) {
  for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
    for (int x = 0; x < static_cast<int>(lines[y].size()); ++x) {
      if (lines[y][x] != '.') grid.SetCell(x, y, MakeCell(0x1E, lines[y][x]));
    }
  }
}

// A blank cell reads as '.', any other as its character; a cell whose attribute was
// changed from what WriteGridText gives reads as '?'.
inline std::vector<std::string> ReadGridText(const CCellGrid& grid) {
  std::vector<std::string> lines;
  for (int y = 0; y < grid.height; ++y) {
    std::string line;
    for (int x = 0; x < grid.width; ++x) {
      const cell c = grid.GetCell(x, y);
      if (c == kBlankCell) line += '.';
      else if (CellAttribute(c) != 0x1E) line += '?';
      else line += static_cast<char>(CellCharacter(c));
    }
    lines.push_back(line);
  }
  return lines;
}

inline bool AllBlank(const CCellGrid& grid) {
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      if (grid.GetCell(x, y) != kBlankCell) return false;
    }
  }
  return true;
}
