#pragma once
// The cells a gesture means to change, point by point, before they go into the picture:
// what a shape previews while it is dragged and what a stroke sends as it is drawn.

#include <map>
#include <utility>
#include <vector>

#include "core/cell_run.h"
#include "model/cell.h"

class CCellChange {
 public:
  void Set(int x, int y, cell value) { m_cells[{y, x}] = value; }
  // The new value of (x, y), or null where the change leaves the cell.
  const cell* Find(int x, int y) const;
  bool IsEmpty() const { return m_cells.empty(); }
  void Clear() { m_cells.clear(); }
  // The smallest rectangle that holds every changed cell (empty when there is none).
  CellRect Bounds() const;
  // Neighbouring cells of one row joined into runs, rows from the top.
  std::vector<CCellRun> Runs() const;
  // Lays the change over count cells of row y from column x.
  void Overlay(int x, int y, cell* cells, int count) const;

 private:
  std::map<std::pair<int, int>, cell> m_cells;  // by row, then column
};
