#pragma once
// A picture's cells with a pending change laid over them, read-only: what the view paints
// while a shape is dragged, so the preview is drawn over the picture and never in it.

#include "model/cell_grid.h"

class CCellChange;

class CPreviewGrid : public CCellGrid {
 public:
  CPreviewGrid(const CCellGrid& picture, const CCellChange& change);

  std::uint8_t GetAttribute(int x, int y) const override;
  std::uint8_t GetCharacter(int x, int y) const override;
  cell GetCell(int x, int y) const override;
  void GetRow(int x, int y, cell* cells, int count) const override;
  // Writes have no place to go: the preview only shows.
  void StoreAttribute(int, int, int) override {}
  void StoreCharacter(int, int, int) override {}
  void StoreForeground(int, int, int) override {}
  void StoreBackground(int, int, int) override {}
  std::unique_ptr<CCellGrid> CreateGrid(int width, int height) const override;

 private:
  const CCellGrid& m_picture;
  const CCellChange& m_change;
};
