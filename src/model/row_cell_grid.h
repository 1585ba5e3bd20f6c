#pragma once
// The one concrete cell grid: one heap buffer per row, cell x at bytes 2x (attribute)
// and 2x+1 (character), so a row reads like little-endian cell values.
// Coordinates outside the grid are ignored on writes and read as the blank cell.

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "model/cell_grid.h"

class CRowCellGrid : public CCellGrid {
 public:
  // A blank grid of that size (negative counts as 0).
  CRowCellGrid(int width, int height);
  ~CRowCellGrid() override;

  BOOL Resize(int width, int height) override;
  // Resize for a caller that writes every cell itself before anyone reads one (a whole
  // file read): the cells are left as their memory holds them, saving a pass over the
  // grid that the caller would overwrite at once.
  void ResizeForOverwrite(int width, int height);
  void StoreAttribute(int x, int y, int attr) override;
  void StoreCharacter(int x, int y, int ch) override;
  void StoreForeground(int x, int y, int fg) override;
  void StoreBackground(int x, int y, int bg) override;
  std::uint8_t GetAttribute(int x, int y) const override;
  std::uint8_t GetCharacter(int x, int y) const override;
  // Moves row buffers instead of copying every cell below.
  void InsertRow(int row) override;
  // Adds or drops row buffers at the bottom; the other rows stay where they are.
  void SetHeight(int newHeight) override;
  std::unique_ptr<CCellGrid> CreateGrid(int width, int height) const override;
  // A row run in one copy, with the same result as the cell-by-cell versions: cells
  // outside the grid read as blank and are not written. A subclass that changes how a
  // cell is stored gets the cell-by-cell versions, which go through its primitives.
  void PutRow(int x, int y, const cell* cells, int count) override;
  void GetRow(int x, int y, cell* cells, int count) const override;
  // From one plain grid into another the rows are copied whole; otherwise cell by cell
  // through the primitives, as the base does.
  void CopyFrom(const CCellGrid& src) override;

  // The bytes of row y (2 x width: attribute, then character, per cell), or null outside
  // the grid: for readers and writers that move whole rows in their own byte order.
  std::uint8_t* RowBytes(int y) { return Contains(0, y) ? rows[y].get() : nullptr; }
  const std::uint8_t* RowBytes(int y) const { return Contains(0, y) ? rows[y].get() : nullptr; }
  // True when grid is exactly a CRowCellGrid, whose rows may then be moved directly.
  // Inline and asked per row: the same type_info object answers at once; only otherwise
  // are the names compared.
  static bool IsPlain(const CCellGrid& grid) {
    const std::type_info& type = typeid(grid);
    return &type == &typeid(CRowCellGrid) || type == typeid(CRowCellGrid);
  }

  // Exactly height entries, each 2 x width bytes.
  std::vector<std::unique_ptr<std::uint8_t[]>> rows;
};
