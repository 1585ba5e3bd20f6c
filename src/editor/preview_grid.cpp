/*
 * Answers cell reads from the pending change where it has an entry and from the picture elsewhere.
 */
#include "editor/preview_grid.h"

#include "editor/cell_change.h"

// Both arguments are kept by reference, so they must outlive this grid.
CPreviewGrid::CPreviewGrid(const CCellGrid& picture, const CCellChange& change)
    : CCellGrid(picture.width, picture.height), m_picture(picture), m_change(change) {
  currentAttribute = picture.currentAttribute;
}

cell CPreviewGrid::GetCell(int x, int y) const {
  const cell* pending = m_change.Find(x, y);
  return pending != nullptr ? *pending : m_picture.GetCell(x, y);
}

std::uint8_t CPreviewGrid::GetAttribute(int x, int y) const { return static_cast<std::uint8_t>(CellAttribute(GetCell(x, y))); }

std::uint8_t CPreviewGrid::GetCharacter(int x, int y) const { return static_cast<std::uint8_t>(CellCharacter(GetCell(x, y))); }

void CPreviewGrid::GetRow(int x, int y, cell* cells, int count) const {
  // A count of 0 means a full row, settled here so that both calls below cover the same cells. The
  // overlay must come second, or the picture would hide the change.
  if (count == 0) count = width;
  m_picture.GetRow(x, y, cells, count);
  m_change.Overlay(x, y, cells, count);
}

std::unique_ptr<CCellGrid> CPreviewGrid::CreateGrid(int w, int h) const { return m_picture.CreateGrid(w, h); }
