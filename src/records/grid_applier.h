#pragma once
// Applies decoded records to a plain cell grid: a size resizes it (blank), cells are
// stored, a row is inserted keeping the size; whatever falls outside is dropped. Without
// a grid it takes records and keeps nothing.

#include "records/record_handler.h"

class CCellGrid;

class CGridApplier : public CRecordHandler {
 public:
  explicit CGridApplier(CCellGrid* grid = nullptr) : m_pGrid(grid) {}
  void SetGrid(CCellGrid* grid) { m_pGrid = grid; }

  void OnSize(std::int32_t width, std::int32_t height) override;
  void OnCellsBegin(const CellRect&) override {}
  void OnCell(int x, int y, cell value) override;
  void OnCellRun(int x, int y, const cell* cells, int count) override;
  void OnCellsEnd(const CellRect&) override {}
  void OnInsertRow(std::int32_t row) override;
  void OnTerminate() override {}
  void OnUnknownTag(std::int32_t) override {}

 private:
  CCellGrid* m_pGrid;
};
