#pragma once
// Whether two grids hold the same cells at the same size: the end of many a shared
// session's test is every copy equal to the server's.

#include "model/cell_grid.h"

inline bool SameCells(const CCellGrid& a, const CCellGrid& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.GetCell(x, y) != b.GetCell(x, y)) return false;
  return true;
}
