/*
 * Carries out whole-picture, block, row and column operations one cell at a time and holds no cell
 * storage itself. Writes reach the Store primitives by two paths: the int setters first apply the
 * keep rule and the character rule, while SetCell skips both, which is why CopyRun, CopyFrom and
 * the row and column shifts use it. Runs are not clipped here, so what happens off the grid is up
 * to the primitives.
 */
#include "model/cell_grid.h"

#include <algorithm>
#include <vector>

namespace {

// A value whose low 16 bits are 0xFFFF means "leave this part as it is".
bool IsKeep(int value) { return (value & 0xFFFF) == 0xFFFF; }

}  // namespace

CCellGrid::CCellGrid(int width, int height)
    : width(width), height(height), currentAttribute(kBlankAttribute) {}

CCellGrid::~CCellGrid() = default;

BOOL CCellGrid::Resize(int newWidth, int newHeight) {
  // Only the sizes change here, and Fill writes by them at once, so a subclass needs storage of
  // the new size before this blanking runs.
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  Fill(kBlankAttribute, kBlankCharacter);
  return 1;
}

void CCellGrid::MirrorHorizontal() {
  std::vector<cell> a(static_cast<size_t>(width));
  std::vector<cell> b(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    GetRow(0, y, a.data(), 0);
    std::reverse_copy(a.begin(), a.end(), b.begin());
    PutRow(0, y, b.data(), 0);
  }
}

void CCellGrid::FlipVertical() {
  std::vector<cell> a(static_cast<size_t>(width));
  std::vector<cell> b(static_cast<size_t>(width));
  // Both rows are read before either is written. With height 5, rows 0/4 and 1/3 change places and
  // row 2 stays.
  for (int i = 0; i < height / 2; ++i) {
    GetRow(0, i, a.data(), 0);
    GetRow(0, height - 1 - i, b.data(), 0);
    PutRow(0, i, b.data(), 0);
    PutRow(0, height - 1 - i, a.data(), 0);
  }
}

void CCellGrid::SwapDimensions() {
  std::unique_ptr<CCellGrid> t = CreateGrid(height, width);
  CopyFrom(*t);
}

void CCellGrid::Fill(int attr, int ch) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      SetAttribute(x, y, attr);
      SetCharacter(x, y, ch);
    }
  }
}

// The attribute must go first, because a character of 256..32767 then cuts it: attribute 0x1F with
// character 300 ends as 0x08. In the other order 0x1F would overwrite the cut.
void CCellGrid::SetCellParts(int x, int y, int attr, int ch) {
  SetAttribute(x, y, attr);
  SetCharacter(x, y, ch);
}

void CCellGrid::SetCell(int x, int y, cell value) {
  StoreAttribute(x, y, CellAttribute(value));
  StoreCharacter(x, y, CellCharacter(value));
}

void CCellGrid::CopyBlock(int srcX, int srcY, const CCellGrid& src, int dstX, int dstY,
                          int blockWidth, int blockHeight) {
  // A count of 0 would mean "the whole row" to GetRow and PutRow.
  if (blockWidth < 1) return;
  std::vector<cell> buffer(static_cast<size_t>(blockWidth));
  for (int i = 0; i < blockHeight; ++i) {
    src.GetRow(srcX, srcY + i, buffer.data(), blockWidth);
    PutRow(dstX, dstY + i, buffer.data(), blockWidth);
  }
}

void CCellGrid::CopyRun(int srcX, int srcY, const CCellGrid& src, int dstX, int dstY,
                        int count) {
  // Each cell is read just before it is written, without a buffer, and a count of 0 copies
  // nothing, unlike in PutRow.
  for (int i = 0; i < count; ++i) SetCell(dstX + i, dstY, src.GetCell(srcX + i, srcY));
}

void CCellGrid::CopyFrom(const CCellGrid& src) {
  if (&src == this) return;  // Resize would blank the very cells about to be read
  Resize(src.width, src.height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetCell(x, y, src.GetCell(x, y));
  }
}

void CCellGrid::SetHeight(int newHeight) {
  newHeight = std::max(newHeight, 0);
  // CreateGrid supplies blank rows, so growing from 10 to 25 rows copies 10 and leaves 15 blank,
  // while shrinking from 25 to 10 copies just the first 10.
  std::unique_ptr<CCellGrid> kept = CreateGrid(width, newHeight);
  kept->CopyBlock(0, 0, *this, 0, 0, width, std::min(height, newHeight));
  const std::uint16_t typed = currentAttribute;
  CopyFrom(*kept);
  // CopyFrom is virtual, so the typing colours are put back whatever an override does to them.
  currentAttribute = typed;
}

cell CCellGrid::GetCell(int x, int y) const {
  return MakeCell(GetAttribute(x, y), GetCharacter(x, y));
}

void CCellGrid::SetAttribute(int x, int y, int attr) {
  if (!IsKeep(attr)) StoreAttribute(x, y, attr);
}

void CCellGrid::SetCharacter(int x, int y, int ch) {
  if (IsKeep(ch)) return;
  StoreCharacter(x, y, ch);
  // 256 .. 32767 as a signed 16-bit value keeps only the foreground's intensity bit.
  if (static_cast<std::int16_t>(ch & 0xFFFF) >= 256) {
    // 0x1F becomes 0x08 and 0x17 becomes 0. Values with low bits 0x8000 and up are negative here
    // and leave the attribute alone.
    StoreAttribute(x, y, GetAttribute(x, y) & 0x08);
  }
}

void CCellGrid::SetForeground(int x, int y, int fg) {
  if (!IsKeep(fg)) StoreForeground(x, y, fg);
}

void CCellGrid::SetBackground(int x, int y, int bg) {
  if (!IsKeep(bg)) StoreBackground(x, y, bg);
}

int CCellGrid::GetForeground(int x, int y) const { return GetAttribute(x, y) & 0x0F; }

// The byte is unsigned, so the shift gives 0..15 with bit 7 included: 0x9F gives 9.
int CCellGrid::GetBackground(int x, int y) const { return GetAttribute(x, y) >> 4; }

void CCellGrid::PutRow(int x, int y, const cell* cells, int count) {
  if (count == 0) count = width;
  for (int i = 0; i < count; ++i) {
    // Both parts come out of a cell as 0..255, so neither the keep rule nor the intensity cut can
    // apply.
    SetCellParts(x + i, y, CellAttribute(cells[i]), CellCharacter(cells[i]));
  }
}

void CCellGrid::GetRow(int x, int y, cell* cells, int count) const {
  if (count == 0) count = width;
  for (int i = 0; i < count; ++i) cells[i] = GetCell(x + i, y);
}

void CCellGrid::InsertRow(int row) {
  if (static_cast<unsigned>(row) >= static_cast<unsigned>(height)) return;
  // Works from the bottom up so that each row is read before it is overwritten. With height 5 and
  // row 1, the copies are 3 to 4, 2 to 3 and 1 to 2.
  for (int r = height - 1; r > row; --r) {
    for (int x = 0; x < width; ++x) SetCell(x, r, GetCell(x, r - 1));
  }
  FillRowRun(0, row, kBlankAttribute, kBlankCharacter, 0);
}

void CCellGrid::DeleteRow(int row) {
  if (static_cast<unsigned>(row) >= static_cast<unsigned>(height)) return;
  // Runs downwards, the reverse of InsertRow, because here each row takes the one below it.
  for (int r = row; r < height - 1; ++r) {
    for (int x = 0; x < width; ++x) SetCell(x, r, GetCell(x, r + 1));
  }
  FillRowRun(0, height - 1, kBlankAttribute, kBlankCharacter, 0);
}

void CCellGrid::InsertColumn(int col) {
  if (static_cast<unsigned>(col) >= static_cast<unsigned>(width)) return;
  // Starts at width - 2 because the target is c + 1: with width 10 and col 3, column 8 goes to 9
  // first and 3 to 4 last.
  for (int c = width - 2; c >= col; --c) {
    for (int y = 0; y < height; ++y) SetCell(c + 1, y, GetCell(c, y));
  }
  FillColumnRun(col, 0, kBlankAttribute, kBlankCharacter, 0);
}

void CCellGrid::DeleteColumn(int col) {
  if (static_cast<unsigned>(col) >= static_cast<unsigned>(width)) return;
  for (int c = col; c < width - 1; ++c) {
    for (int y = 0; y < height; ++y) SetCell(c, y, GetCell(c + 1, y));
  }
  FillColumnRun(width - 1, 0, kBlankAttribute, kBlankCharacter, 0);
}

// Goes through SetCellParts, so the keep rule holds: a ch of -1 recolours the run and leaves its
// characters.
void CCellGrid::FillRowRun(int x, int y, int attr, int ch, int count) {
  if (count == 0) count = width;
  for (int i = 0; i < count; ++i) SetCellParts(x + i, y, attr, ch);
}

void CCellGrid::FillColumnRun(int x, int y, int attr, int ch, int count) {
  if (count == 0) count = height;
  for (int i = 0; i < count; ++i) SetCellParts(x, y + i, attr, ch);
}
