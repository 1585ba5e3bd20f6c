#pragma once
// Applies decoded records to a cell grid, as a client does with what the server relays.
// Whatever lies outside the grid is dropped: the stream has to be read in full to stay in
// step, but nothing may be written past the grid's edges.

#include <functional>

#include "model/cell.h"
#include "net/record_handler.h"

class CCellGrid;

class CRecordApplier : public CRecordHandler {
 public:
  // Told which cells to repaint: after a REC_CELLS the part of its rectangle on the grid,
  // after a REC_INSERT_ROW the whole grid. A REC_SIZE repaints nothing.
  using Invalidate = std::function<void(CellRect&)>;

  explicit CRecordApplier(Invalidate invalidate);

  // The grid the following records go to; null drops them all.
  void SetGrid(CCellGrid* grid) { m_pGrid = grid; }

  void OnSize(std::int32_t width, std::int32_t height) override;
  void OnCellsBegin(const CellRect& rect) override;
  void OnCell(int x, int y, cell value) override;
  void OnCellsEnd(const CellRect& rect) override;
  void OnInsertRow(std::int32_t row) override;
  void OnTerminate() override;
  void OnUnknownTag(std::int32_t tag) override;

 private:
  Invalidate m_invalidate;
  CCellGrid* m_pGrid = nullptr;
};
