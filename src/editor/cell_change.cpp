/*
 * Answers every question from one map ordered by row and then column: finding a cell, the bounds,
 * the runs and the overlay of a row all rest on that order.
 */
#include "editor/cell_change.h"

#include <algorithm>
#include <climits>

const cell* CCellChange::Find(int x, int y) const {
  const auto it = m_cells.find({y, x});
  return it == m_cells.end() ? nullptr : &it->second;
}

CellRect CCellChange::Bounds() const {
  if (m_cells.empty()) return CellRect{};
  // The first and last keys give the rows, but any row may hold the outermost column, so columns
  // need the scan. Right and bottom are exclusive.
  CellRect r{INT_MAX, m_cells.begin()->first.first, INT_MIN, m_cells.rbegin()->first.first + 1};
  for (const auto& [at, value] : m_cells) {
    r.left = std::min(r.left, at.second);
    r.right = std::max(r.right, at.second + 1);
  }
  return r;
}

std::vector<CCellRun> CCellChange::Runs() const {
  std::vector<CCellRun> runs;
  for (const auto& [at, value] : m_cells) {
    const auto [y, x] = at;
    // Only the next column of the same row extends a run: one at x 3 with 2 cells takes x 5, while
    // x 6 starts another.
    if (!runs.empty() && runs.back().y == y && runs.back().x + static_cast<int>(runs.back().cells.size()) == x)
      runs.back().cells.push_back(value);
    else
      runs.push_back(CCellRun{x, y, {value}});
  }
  return runs;
}

void CCellChange::Overlay(int x, int y, cell* cells, int count) const {
  for (auto it = m_cells.lower_bound({y, x}); it != m_cells.end() && it->first.first == y; ++it) {
    if (it->first.second >= x + count) break;
    cells[it->first.second - x] = it->second;
  }
}
