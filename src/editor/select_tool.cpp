/*
 * Press chooses between two kinds of drag by whether the pressed cell lies in the selection, and
 * m_bMoving carries that choice to Move and Release. A new block is written straight into the
 * editor's selection as the mouse moves. A moved block is only previewed until Release applies it.
 */
#include "editor/select_tool.h"

#include <algorithm>

#include "base/translation.h"
#include "model/cell_grid.h"
#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    ". c #FFFFFF",
    "## ## ## ## ##  ",
    "#            #  ",
    "                ",
    "#            #  ",
    "#            #  ",
    "                ",
    "#            #  ",
    "#       #    #  ",
    "        ##      ",
    "#       #.#  #  ",
    "#       #..#    ",
    "        #...#   ",
    "## ## ##....#   ",
    "        #.##    ",
    "        #  #    ",
    "            #   ",
};

}  // namespace

const char* const* CSelectTool::Icon() { return kIcon; }

void CSelectTool::Press(CEditor& editor, const CToolPoint& at, int) {
  m_start = at;
  m_bMoving = editor.selection.Contains(at.col, at.row);
  if (m_bMoving) {
    // Move rewrites the selection at each event, so offsets are counted from this copy; counted
    // from the live selection they would add up.
    m_block = editor.selection.Rect();
    return;
  }
  // A click drops the block; dragging starts a new one.
  editor.selection.active = false;
}

void CSelectTool::Move(CEditor& editor, const CToolPoint& at, int) {
  CSelection& s = editor.selection;
  if (m_bMoving) {
    const CCellGrid& grid = *editor.Grid();
    // The block stays whole on the picture.
    const int dx = std::clamp(at.col - m_start.col, -m_block.left, grid.width - m_block.right);
    // right and bottom lie one past the block: rows 2 to 4 give top 2 and bottom 5, so on 10 rows
    // dy runs from -2 to 5.
    const int dy = std::clamp(at.row - m_start.row, -m_block.top, grid.height - m_block.bottom);
    editor.PreviewMove(m_block, dx, dy);
    s.anchorCol = m_block.left + dx;
    s.anchorRow = m_block.top + dy;
    s.endCol = m_block.right - 1 + dx;
    s.endRow = m_block.bottom - 1 + dy;
    return;
  }
  // Until the mouse leaves the pressed cell nothing is selected; after that, coming back leaves a
  // one-cell block.
  if (!s.active && at.col == m_start.col && at.row == m_start.row) return;
  s = CSelection{true, m_start.col, m_start.row, at.col, at.row};
}

void CSelectTool::Release(CEditor& editor, const CToolPoint&, int) {
  if (!m_bMoving) return;
  m_bMoving = false;
  editor.ApplyPending(TranslateText("CEditor", "Move Block"));
}
