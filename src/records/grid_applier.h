#pragma once
// Applies decoded records to a grid: the one place where what arrives is clipped to the
// picture (the stream is read in full to stay in step, but nothing is written past its
// edges) and where a size, cells and an inserted row take effect. How the grid keeps its
// cells is the grid's own business, told through the protected hooks below: by default
// they work on the CCellGrid that Grid() names (without one nothing is kept); a grid kept
// another way overrides GridSize, StoreRows, ResizeGrid and InsertGridRow instead.
//
// The applier keeps count of the work it did, in cells, so that a receiver can decode in
// slices of bounded work. It may also put a size off until something needs the picture
// (cells, an inserted row, the end of a Feed): a resize blanks every cell, so of sizes
// that follow one another only the last need be done.

#include <cstdint>

#include "records/record_handler.h"

class CCellGrid;

class CGridApplier : public CRecordHandler {
 public:
  explicit CGridApplier(CCellGrid* grid = nullptr) : m_pGrid(grid) {}
  void SetGrid(CCellGrid* grid) { m_pGrid = grid; }

  // From now on a size waits as said above. Only for an applier that a decoder feeds
  // itself: one whose records are passed on by hand gets no end of a Feed.
  void PutOffSizes() { m_bPutOffSizes = true; }
  // false once a size could not be taken (no memory): the caller ends the connection.
  bool IsSound() const { return m_bSound; }

  // Starts a slice: ShouldPause turns true once this much work (in cells) is done. Without
  // a slice the applier never asks for a pause.
  void BeginSlice(std::int64_t budget) {
    m_nBudget = budget;
    m_nSpent = 0;
  }
  // Work done in the current slice, in cells.
  std::int64_t WorkSpent() const { return m_nSpent; }
  // Picture sizes actually applied so far.
  std::int64_t ResizesDone() const { return m_nResizes; }

  void OnSize(std::int32_t width, std::int32_t height) override;
  void OnCellsBegin(const CellRect& rect) override;
  void OnCell(int x, int y, cell value) override { OnCellRun(x, y, &value, 1); }
  void OnCellRun(int x, int y, const cell* cells, int count) override;
  void OnCellRows(const CellRect& rows, const cell* cells) override;
  void OnCellsEnd(const CellRect& rect) override;
  void OnInsertRow(std::int32_t row) override;
  void OnTerminate() override { ApplyPendingSize(); }
  void OnUnknownTag(std::int32_t) override { ++m_nSpent; }
  bool ShouldPause() const override { return m_nSpent >= m_nBudget; }
  void OnFeedEnd() override { ApplyPendingSize(); }

 protected:
  // The grid kept as a CCellGrid, or null.
  virtual CCellGrid* Grid() const { return m_pGrid; }
  struct Size {
    std::int32_t width;
    std::int32_t height;
  };
  // The size records are clipped to: Grid()'s, 0 x 0 without one.
  virtual Size GridSize() const;
  // The cells of onGrid (inside the grid, never empty), row after row, stride cells from
  // the start of one row to the next. A plain grid takes each row in one copy, any other
  // kind of CCellGrid the cells one by one through its SetCell.
  virtual void StoreRows(CellRect onGrid, const cell* cells, std::int64_t stride);
  // Takes the new size, blank; false when it could not (no memory), the grid then as it was.
  virtual bool ResizeGrid(std::int32_t width, std::int32_t height);
  // A row inside the grid: it and those below move down one, the last goes.
  virtual void InsertGridRow(std::int32_t row);
  // A REC_CELLS is complete; given its rectangle clipped to the grid, never empty.
  virtual void CellsApplied(const CellRect&) {}

  // Work done besides the records' own, in cells.
  void AddWork(std::int64_t cells) { m_nSpent += cells; }

 private:
  void ApplySize(std::int32_t width, std::int32_t height);
  void ApplyPendingSize() {
    if (m_bSizePending) ApplyPutOffSize();
  }
  void ApplyPutOffSize();
  // rect cut to the grid; false when nothing of it is left.
  bool Clip(CellRect& rect) const;

  CCellGrid* m_pGrid;
  bool m_bPutOffSizes = false;
  bool m_bSizePending = false;
  bool m_bSound = true;
  std::int32_t m_nPendingWidth = 0;
  std::int32_t m_nPendingHeight = 0;
  std::int64_t m_nBudget = INT64_MAX;
  std::int64_t m_nSpent = 0;
  std::int64_t m_nResizes = 0;
};
