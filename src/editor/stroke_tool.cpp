/*
 * Press opens an undo group, Move extends the stroke and Release closes the group, with m_bActive
 * keeping Move and Release idle outside a stroke. The last point outlives the release, so a later
 * Shift+click can start from it.
 */
#include "editor/stroke_tool.h"

#include "core/document_core.h"
#include "editor/editor.h"
#include "editor/shape_geometry.h"
#include "editor/tool_list.h"

void CStrokeTool::Press(CEditor& editor, const CToolPoint& at, int modifiers) {
  const int x = at.col, y = InPixels() ? at.PixelRow() : at.row;
  editor.Core()->BeginGroup(CToolList::Name(editor.Tool()));
  m_bActive = true;
  // Must come before the first dab: the shading brush forgets here which cells its previous stroke
  // stepped.
  BeginStroke();
  if ((modifiers & kToolShift) != 0 && m_bHasLast) {
    LineTo(editor, x, y, modifiers);
  } else {
    Dab(editor, x, y, modifiers);
    m_nLastX = x;
    m_nLastY = y;
    m_bHasLast = true;
  }
  editor.ApplyPending();
}

// From (2,5) to (5,5) this dabs columns 3, 4 and 5. A line ending where it starts dabs nothing, so
// a Shift+click on the last point leaves it alone.
void CStrokeTool::LineTo(CEditor& editor, int x, int y, int modifiers) {
  bool first = true;
  CShapeGeometry::Line(m_nLastX, m_nLastY, x, y, [&](int px, int py) {
    // The line's first point is where the last one ended, already drawn.
    if (!first) Dab(editor, px, py, modifiers);
    first = false;
  });
  m_nLastX = x;
  m_nLastY = y;
}

void CStrokeTool::Move(CEditor& editor, const CToolPoint& at, int modifiers) {
  if (!m_bActive) return;
  const int x = at.col, y = InPixels() ? at.PixelRow() : at.row;
  if (x == m_nLastX && y == m_nLastY) return;
  LineTo(editor, x, y, modifiers);
  editor.ApplyPending();
}

void CStrokeTool::Release(CEditor& editor, const CToolPoint&, int) {
  if (!m_bActive) return;
  m_bActive = false;
  editor.ApplyPending();
  editor.Core()->EndGroup();
}
