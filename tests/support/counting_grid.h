#pragma once
// A grid that stores its cells as the plain row grid does but is not one, so code with a
// fast path for plain grids reaches it through its virtual calls, a cell at a time; it
// counts the cells stored.

#include "model/row_cell_grid.h"

class CCountingGrid : public CRowCellGrid {
 public:
  using CRowCellGrid::CRowCellGrid;
  void SetCell(int x, int y, cell value) override {
    ++setCalls;
    CRowCellGrid::SetCell(x, y, value);
  }
  int setCalls = 0;
};
