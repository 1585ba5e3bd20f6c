/*
 * Appends runs to a list while their old and new cells go at equal offsets into two parallel
 * buffers, so one offset per run finds both. Extend and SetLastAfter work on the newest run and
 * need one to exist. A run dropped by a row insert leaves its cells behind in the buffers.
 */
#include "core/changed_runs.h"

#include <algorithm>

void CChangedRuns::Add(int row, int left, const cell* before, const cell* after, int count) {
  const std::size_t n = static_cast<std::size_t>(count);
  // The offset is taken before the cells go in: with 5 cells held, a run of 3 gets offset 5.
  m_runs.push_back(Run{row, left, count, m_before.size()});
  m_before.insert(m_before.end(), before, before + n);
  m_after.insert(m_after.end(), after, after + n);
}

void CChangedRuns::Append(const CChangedRuns& other) {
  Reserve(other.m_runs.size(), other.m_before.size());
  for (const Run& run : other.m_runs) Add(run.row, run.left, other.Before(run), other.After(run), run.count);
}

void CChangedRuns::Extend(cell before, cell after) {
  const Run last = m_runs.back();
  // The last run's cells end the buffers unless runs after it went; then the cell is a
  // run of its own, which undoes the same.
  if (last.offset + static_cast<std::size_t>(last.count) != m_before.size()) {
    Add(last.row, last.left + last.count, &before, &after, 1);
    return;
  }
  m_before.push_back(before);
  m_after.push_back(after);
  ++m_runs.back().count;
}

void CChangedRuns::SetLastAfter(cell after) {
  const Run& last = m_runs.back();
  m_after[last.offset + static_cast<std::size_t>(last.count) - 1] = after;
}

void CChangedRuns::Reserve(std::size_t runs, std::size_t cells) {
  const auto grow = [](auto& v, std::size_t more) {
    const std::size_t need = v.size() + more;
    // At least doubles: 100 cells in room for 100, asked for 10 more, reserve 200.
    if (need > v.capacity()) v.reserve(std::max(need, 2 * v.capacity()));
  };
  grow(m_runs, runs);
  grow(m_before, cells);
  grow(m_after, cells);
}

void CChangedRuns::ReleaseSpare() {
  // Up to a quarter of the size may stay unused: 100 cells in room for 125 are not moved.
  if (m_before.capacity() - m_before.size() <= m_before.size() / 4) return;
  m_runs.shrink_to_fit();
  m_before.shrink_to_fit();
  m_after.shrink_to_fit();
}

void CChangedRuns::ShiftForInsertedRow(int row, int height) {
  for (Run& run : m_runs)
    if (run.row >= row) ++run.row;
  m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), [height](const Run& r) { return r.row >= height; }),
               m_runs.end());
}

std::size_t CChangedRuns::Bytes() const {
  return m_runs.capacity() * sizeof(Run) + (m_before.capacity() + m_after.capacity()) * sizeof(cell);
}
