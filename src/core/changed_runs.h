#pragma once
// The cells one step of undo changed: runs within rows, each with what its cells held
// before and after. Every run's cells sit in two buffers shared by the whole step (one
// for before, one for after, at the same offset), so a fill of a thousand rows costs a
// few allocations rather than two a row.

#include <cstddef>
#include <vector>

#include "model/cell.h"

class CChangedRuns {
 public:
  struct Run {
    int row = 0;
    int left = 0;
    int count = 0;
    std::size_t offset = 0;  // of its cells in both buffers
  };

  bool Empty() const { return m_runs.empty(); }
  std::size_t Size() const { return m_runs.size(); }
  const Run& operator[](std::size_t i) const { return m_runs[i]; }
  const Run& Last() const { return m_runs.back(); }
  const cell* Before(const Run& run) const { return m_before.data() + run.offset; }
  const cell* After(const Run& run) const { return m_after.data() + run.offset; }

  // count cells of row from column left.
  void Add(int row, int left, const cell* before, const cell* after, int count);
  // Every run of other, after these.
  void Append(const CChangedRuns& other);
  // One more cell to the right of the last run.
  void Extend(cell before, cell after);
  // The last run's last cell ends as after instead.
  void SetLastAfter(cell after);

  // Room for this many more runs and cells without another allocation; the buffers
  // still grow geometrically, so many small reservations cost no more than one large one.
  void Reserve(std::size_t runs, std::size_t cells);
  // Gives back what a reservation left unused, where that is a good part of it.
  void ReleaseSpare();
  // A row inserted at row: the runs at it or below move down; those pushed off the
  // bottom of a picture height rows high go.
  void ShiftForInsertedRow(int row, int height);

  // Everything held, unused room included.
  std::size_t Bytes() const;

 private:
  std::vector<Run> m_runs;
  std::vector<cell> m_before, m_after;
};
