// CCanvasView: the mouse mapped to cells and half cells for the editor's tools, the
// preview and the block repainted as a gesture goes, and the commands that choose a
// tool, set its options and work on the block.

#include <algorithm>

#include "app_ids/resource_ids.h"
#include "core/document_core.h"
#include "editor/tool_list.h"
#include "framework/cmd_ui.h"
#include "framework/frame_wnd.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"

// Turns mouse events into editor gestures and registers the handlers of the tool, option and block
// commands. A press, move or release is mapped to a cell by CellAt, handed to m_editor, and
// followed by RepaintAfter, which compares the selection and preview saved before the call with
// those after it. Editor() gives m_editor the current core before returning it, so paths that act
// on the document call it first, while handlers that just read or flip an option use m_editor
// directly. Block commands run inside OnBlock, which supplies the check, the core and the repaint.
CEditor& CCanvasView::Editor() {
  m_editor.SetCore(GetCore());
  return m_editor;
}

// Without a grid or a cell size the result is a default CToolPoint. With cells of 8 x 16 and no
// scrolling, point (20, 40) gives column 2, row 2, and lower is true because 40 - 32 = 8 reaches
// half the height.
CToolPoint CCanvasView::CellAt(QPoint point) const {
  CToolPoint at;
  const CCellGrid* grid = GetGrid();
  if (grid == nullptr || m_nCellWidth <= 0 || m_nCellHeight <= 0) return at;
  const QPoint s = GetScrollPosition();
  const int x = point.x() + s.x(), y = point.y() + s.y();
  // Beyond the picture's last column or row, the nearest cell.
  at.col = std::clamp(x / m_nCellWidth, 0, std::max(grid->width - 1, 0));
  // The inner max keeps the upper bound at 0 for an empty grid; std::clamp is undefined when its
  // bounds cross.
  at.row = std::clamp(y / m_nCellHeight, 0, std::max(grid->height - 1, 0));
  // Measured from the clamped row, so a point below the picture counts as the lower half of the
  // last row and one above it as the upper half of the first.
  at.lower = y - at.row * m_nCellHeight >= m_nCellHeight / 2;
  return at;
}

int CCanvasView::ToolModifiers(unsigned flags) {
  return ((flags & MK_SHIFT) != 0 ? kToolShift : 0) | ((flags & MK_CONTROL) != 0 ? kToolCtrl : 0) |
         ((flags & MK_ALT) != 0 ? kToolAlt : 0);
}

// The three arguments must be taken before the editor is called. The selection is repainted only
// if it appeared, vanished or changed its rectangle.
void CCanvasView::RepaintAfter(bool hadSelection, const CellRect& oldSelection, const CellRect& oldPreview) {
  const CellRect now = GetSelection();
  if (hadSelection != HasSelection() ||
      (HasSelection() && (now.left != oldSelection.left || now.top != oldSelection.top ||
                          now.right != oldSelection.right || now.bottom != oldSelection.bottom)))
    RepaintSelectionChange(hadSelection, oldSelection);
  // The old preview is repainted as well as the new, or its cells would stay on screen. Bounds
  // exclude right and bottom while RepaintCells includes them: left 3 and right 6 repaint columns
  // 3 to 5. An empty rectangle is skipped.
  for (const CellRect& r : {oldPreview, m_editor.Preview().Bounds()})
    if (r.right > r.left) RepaintCells(r.left, r.top, r.right - 1, r.bottom - 1, false);
}

void CCanvasView::OnLButtonDown(unsigned flags, QPoint point) {
  if (!FollowPicture()) return;
  CEditor& editor = Editor();
  GetCore()->EndTyping();
  const CToolPoint at = CellAt(point);
  JumpTo(at.col, at.row);
  // Returns before Press, so an Alt click picks from the cell without starting a gesture, and
  // kToolAlt can reach the editor only through Move and Release.
  if ((flags & MK_ALT) != 0) {
    editor.PickAt(at.col, at.row);
    return;
  }
  // Saved after the jump and before Press, so the comparison covers just what Press changes.
  const bool had = HasSelection();
  const CellRect oldSelection = GetSelection();
  const CellRect oldPreview = editor.Preview().Bounds();
  editor.Press(at, ToolModifiers(flags));
  RepaintAfter(had, oldSelection, oldPreview);
}

void CCanvasView::OnMouseMove(unsigned flags, QPoint point) {
  if (!m_editor.IsPressed() || !FollowPicture()) return;
  CEditor& editor = Editor();
  const CToolPoint at = CellAt(point);
  // The cursor jumps only on entering another cell, but Move below is called regardless, since the
  // half of the cell may have changed.
  if (at.col != m_nCursorCol || at.row != m_nCursorRow) JumpTo(at.col, at.row);
  const bool had = HasSelection();
  const CellRect oldSelection = GetSelection();
  const CellRect oldPreview = editor.Preview().Bounds();
  editor.Move(at, ToolModifiers(flags));
  RepaintAfter(had, oldSelection, oldPreview);
}

void CCanvasView::OnLButtonUp(unsigned flags, QPoint point) {
  if (!m_editor.IsPressed()) return;
  CEditor& editor = Editor();
  const bool had = HasSelection();
  const CellRect oldSelection = GetSelection();
  const CellRect oldPreview = editor.Preview().Bounds();
  // Release is called even when the picture can't be followed, with a default point, so the editor
  // is still told that the button came up.
  editor.Release(FollowPicture() ? CellAt(point) : CToolPoint{}, ToolModifiers(flags));
  RepaintAfter(had, oldSelection, oldPreview);
}

void CCanvasView::OnBlock(const std::function<void()>& operation) {
  if (!HasSelection() || !FollowPicture()) return;
  const CellRect old = GetSelection();
  // Called for its effect alone: the operation uses m_editor directly and needs the current core
  // set.
  Editor();
  operation();
  RepaintAfter(true, old, CellRect{});
}

void CCanvasView::RegisterToolCommands() {
  const std::vector<CToolDef>& tools = CToolList::Tools();
  for (int i = 0; i < static_cast<int>(tools.size()); ++i) {
    // Ids run on from ID_TOOL_FIRST in the order of the list, so tool 3 answers to ID_TOOL_FIRST +
    // 3; the two orders must stay in step.
    const unsigned id = ID_TOOL_FIRST + static_cast<unsigned>(i);
    OnCommand(id, [this, i] {
      Editor().SelectTool(i);
      if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(CToolList::Hint(CToolList::Tools()[static_cast<std::size_t>(i)]));
    });
    OnUpdateCommand(id, [this, i](CCmdUI* ui) {
      ui->Enable();
      ui->SetCheck(m_editor.ToolIndex() == i ? 1 : 0);
    });
  }
  // Pointers to members let one pair of handlers toggle and show each of these flags.
  const struct {
    unsigned id;
    bool CEditor::*option;
  } options[] = {
      {ID_TOOL_FILLED, &CEditor::filled},
      {ID_TOOL_PIXELS, &CEditor::pixels},
      {ID_TOOL_COLOURS_ONLY, &CEditor::coloursOnly},
      {ID_MIRROR_HORIZONTAL, &CEditor::mirrorHorizontal},
      {ID_MIRROR_VERTICAL, &CEditor::mirrorVertical},
  };
  for (const auto& o : options) {
    // Copied so that the handlers hold the pointer itself; the table is gone once this method
    // returns.
    auto option = o.option;
    OnCommand(o.id, [this, option] { m_editor.*option = !(m_editor.*option); });
    OnUpdateCommand(o.id, [this, option](CCmdUI* ui) {
      ui->Enable();
      ui->SetCheck(m_editor.*option ? 1 : 0);
    });
  }
  // Each kind of box lines turns the other off; chosen again it turns itself off.
  const struct {
    unsigned id;
    CBoxJoiner::Weight weight;
  } kinds[] = {{ID_TOOL_BOX_SINGLE, CBoxJoiner::kSingle}, {ID_TOOL_BOX_DOUBLE, CBoxJoiner::kDouble}};
  for (const auto& b : kinds) {
    const CBoxJoiner::Weight weight = b.weight;
    OnCommand(b.id, [this, weight] { m_editor.boxLines = m_editor.boxLines == weight ? CBoxJoiner::kNone : weight; });
    OnUpdateCommand(b.id, [this, weight](CCmdUI* ui) {
      ui->Enable();
      ui->SetCheck(m_editor.boxLines == weight ? 1 : 0);
    });
  }
  OnCommand(ID_NEXT_FKEY_SET, [this] { m_editor.NextFunctionKeySet(); });
  OnCommand(ID_SWAP_COLOURS, [this] { Editor().SwapColours(); });
  OnUpdateCommand(ID_INDICATOR_TOOL, [this](CCmdUI* ui) {
    ui->Enable();
    ui->SetText(m_editor.StatusText());
  });

  OnCommand(ID_BLOCK_FLIP_HORIZONTAL, [this] { OnBlock([this] { m_editor.FlipSelection(true); }); });
  OnCommand(ID_BLOCK_FLIP_VERTICAL, [this] { OnBlock([this] { m_editor.FlipSelection(false); }); });
  OnCommand(ID_BLOCK_FILL, [this] { OnBlock([this] { m_editor.FillSelection(); }); });
  // Rows count downwards, so up is -1 in dy.
  const struct {
    unsigned id;
    int dx, dy;
  } moves[] = {{ID_BLOCK_MOVE_UP, 0, -1}, {ID_BLOCK_MOVE_DOWN, 0, 1}, {ID_BLOCK_MOVE_LEFT, -1, 0}, {ID_BLOCK_MOVE_RIGHT, 1, 0}};
  for (const auto& m : moves) {
    const int dx = m.dx, dy = m.dy;
    OnCommand(m.id, [this, dx, dy] { OnBlock([this, dx, dy] { m_editor.MoveSelection(dx, dy); }); });
  }
  // OnBlock checks the selection again, so a command that arrives without one does nothing.
  for (unsigned id : {ID_BLOCK_FLIP_HORIZONTAL, ID_BLOCK_FLIP_VERTICAL, ID_BLOCK_FILL, ID_BLOCK_MOVE_UP,
                      ID_BLOCK_MOVE_DOWN, ID_BLOCK_MOVE_LEFT, ID_BLOCK_MOVE_RIGHT})
    OnUpdateCommand(id, [this](CCmdUI* ui) { ui->Enable(HasSelection()); });
}
