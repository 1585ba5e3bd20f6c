#pragma once
// Cells meant for one row of a picture, from column x to the right: the change value that
// drawing tools and block operations hand to the document core.

#include <vector>

#include "model/cell.h"

struct CCellRun {
  int x = 0;
  int y = 0;
  std::vector<cell> cells;
};
