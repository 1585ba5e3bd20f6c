/*
 * Each mouse event draws the whole shape again from the pressed point as a pending change, and
 * Release applies the last one.
 */
#include "editor/shape_tool.h"

#include "editor/editor.h"

void CShapeTool::Press(CEditor& editor, const CToolPoint& at, int) {
  m_start = at;
  Draw(editor, at);
}

void CShapeTool::Move(CEditor& editor, const CToolPoint& at, int) { Draw(editor, at); }

void CShapeTool::Release(CEditor& editor, const CToolPoint& at, int) {
  Draw(editor, at);
  editor.ApplyPending();
}

void CShapeTool::Draw(CEditor& editor, const CToolPoint& to) {
  // Without this, the shapes of earlier mouse events would stay in the pending change beside the
  // new one.
  editor.ClearPending();
  if (editor.pixels) {
    const int colour = editor.Attribute() & 0x0F;
    Shape(m_start.col, m_start.PixelRow(), to.col, to.PixelRow(), editor.filled,
          [&editor, colour](int x, int py) { editor.PaintPixel(x, py, colour); });
    return;
  }
  const cell value = MakeCell(editor.Attribute(), editor.Character());
  const CShapeGeometry::Plot plot = [&editor, value](int x, int y) {
    editor.Paint(x, y, [value](cell) { return value; });
  };
  // The pixel option has already returned, so it wins over box lines. A shape whose BoxShape
  // returns false falls through to the current character.
  if (editor.boxLines != CBoxJoiner::kNone &&
      BoxShape(m_start.col, m_start.row, to.col, to.row, editor.filled,
               [&editor](int x, int y, int sides) { editor.PaintBoxLine(x, y, sides); }, plot))
    return;
  Shape(m_start.col, m_start.row, to.col, to.row, editor.filled, plot);
}
