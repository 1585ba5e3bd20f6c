// CCanvasView: the selected block (Shift with the movement keys, dragging with the mouse),
// the Edit menu's commands on it (cut, copy, paste, delete, select all), undo and redo,
// and the typed colour as the colour panel sets it. Each change goes through the core as
// one change of the document.

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <algorithm>

#include "app_ids/resource_ids.h"
#include "core/document_core.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/dc.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"
#include "view/cell_clipboard.h"

namespace {

// Keeps the selected block and carries out the Edit menu's commands through the editor and the
// document's core. The block is stored in m_editor.selection as an anchor and an end cell, and
// GetSelection turns it into a rectangle cut to the picture. Changes to the block take the old
// rectangle first, so that RepaintSelectionChange can compare it with the new one. Commands that
// read cells or the cursor call FollowPicture beforehand; undo, redo and history steps call it
// afterwards, to take in a changed picture size.
QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

}  // namespace

void CCanvasView::RegisterEditCommands() {
  const struct {
    unsigned id;
    void (CCanvasView::*move)();
  } extend[] = {
      {ID_EXTEND_UP, &CCanvasView::OnCursorUp},         {ID_EXTEND_DOWN, &CCanvasView::OnCursorDown},
      {ID_EXTEND_LEFT, &CCanvasView::OnCursorLeft},     {ID_EXTEND_RIGHT, &CCanvasView::OnCursorRight},
      {ID_EXTEND_ROW_START, &CCanvasView::OnRowStart},  {ID_EXTEND_ROW_END, &CCanvasView::OnRowEnd},
      {ID_EXTEND_LAST_ROW, &CCanvasView::OnLastRow},    {ID_EXTEND_FIRST_ROW, &CCanvasView::OnFirstRow},
      {ID_EXTEND_PAGE_DOWN, &CCanvasView::OnPageDown},  {ID_EXTEND_PAGE_UP, &CCanvasView::OnPageUp},
      {ID_EXTEND_FIRST_CELL, &CCanvasView::OnFirstCell}, {ID_EXTEND_LAST_CELL, &CCanvasView::OnLastCell},
  };
  for (const auto& e : extend) {
    // The lambda needs its own copy of the pointer: e refers into a local table that is gone when
    // the command runs.
    auto move = e.move;
    OnCommand(e.id, [this, move] { Extend(move); });
  }

  OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
  OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
  OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
  OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
  OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
  OnCommand(ID_EDIT_PASTE_TRANSPARENT, [this] { OnEditPasteTransparent(); });
  OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
  OnCommand(ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });

  OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(GetCore() && GetCore()->CanUndo()); });
  OnUpdateCommand(ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(GetCore() && GetCore()->CanRedo()); });
  for (unsigned id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
    OnUpdateCommand(id, [this](CCmdUI* ui) { ui->Enable(HasSelection()); });
  for (unsigned id : {ID_EDIT_PASTE, ID_EDIT_PASTE_TRANSPARENT})
    OnUpdateCommand(id, [this](CCmdUI* ui) { ui->Enable(GetGrid() != nullptr && CellClipboard::CanPaste(Clipboard())); });
  OnUpdateCommand(ID_EDIT_SELECT_ALL, [this](CCmdUI* ui) { ui->Enable(GetGrid() != nullptr); });
  OnUpdateCommand(ID_INDICATOR_INSERT, [this](CCmdUI* ui) {
    ui->Enable();
    ui->SetText(InsertModeText(m_bInsertMode));
  });
}

std::string CCanvasView::InsertModeText(bool insert) { return (insert ? tr("INS") : tr("OVR")).toStdString(); }

// The stored block is left as it is; only the returned copy is cut. With columns 10 to 20 selected
// and a picture now 8 wide, right becomes 8 and then left becomes 8: an empty rectangle, not an
// inverted one. Hence right and bottom are cut before left and top are held to them.
CellRect CCanvasView::GetSelection() const {
  CellRect r = m_editor.selection.Rect();
  // A picture that shrank under the block cuts it to what is left.
  if (const CCellGrid* grid = GetGrid()) {
    r.right = std::min(r.right, grid->width);
    r.bottom = std::min(r.bottom, grid->height);
    r.left = std::min(r.left, r.right);
    r.top = std::min(r.top, r.bottom);
  }
  return r;
}

void CCanvasView::RepaintSelectionChange(bool hadOld, const CellRect& oldRect) {
  auto region = [](bool on, const CellRect& r) {
    return on ? QRegion(r.left, r.top, r.right - r.left, r.bottom - r.top) : QRegion();
  };
  // The cells of a block's edge, where its dashed frame runs.
  auto edge = [&region](bool on, const CellRect& r) {
    // The block less its interior: 5 by 4 cells less 3 by 2 leaves 14. A block one or two cells
    // wide or high has an empty interior, so all of it counts as edge.
    return region(on, r) - region(on, CellRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  };
  const CellRect now = GetSelection();
  // The tint changes where only one block lies; a frame also crosses cells both blocks
  // hold, as when a drag comes back inside the block it made.
  const QRegion changed = (region(hadOld, oldRect) ^ region(HasSelection(), now)) + edge(hadOld, oldRect) +
                          edge(HasSelection(), now);
  // QRect's right() and bottom() name the last cell inside, which is the inclusive form
  // RepaintCells takes.
  for (const QRect& r : changed) RepaintCells(r.left(), r.top(), r.right(), r.bottom(), false);
}

void CCanvasView::SetSelection(int anchorCol, int anchorRow, int endCol, int endRow) {
  const bool had = HasSelection();
  const CellRect old = GetSelection();
  m_editor.selection = CSelection{true, anchorCol, anchorRow, endCol, endRow};
  RepaintSelectionChange(had, old);
}

void CCanvasView::ClearSelection() {
  if (!HasSelection()) return;
  const CellRect old = GetSelection();
  m_editor.selection.active = false;
  RepaintSelectionChange(true, old);
}

void CCanvasView::Plain(void (CCanvasView::*move)()) {
  ClearSelection();
  if (CDocumentCore* core = GetCore()) core->EndTyping();
  (this->*move)();
}

// The anchor is read before the move, since the move changes the cursor. With no block and the
// cursor at column 4, a step right gives anchor 4 and end 5; the next finds a block, keeps anchor
// 4 and ends at 6.
void CCanvasView::Extend(void (CCanvasView::*move)()) {
  if (!FollowPicture()) return;
  GetCore()->EndTyping();
  const int anchorCol = HasSelection() ? m_editor.selection.anchorCol : m_nCursorCol;
  const int anchorRow = HasSelection() ? m_editor.selection.anchorRow : m_nCursorRow;
  (this->*move)();
  SetSelection(anchorCol, anchorRow, m_nCursorCol, m_nCursorRow);
}

void CCanvasView::DrawSelection(CDC* pDC) const {
  if (!HasSelection() || pDC->IsPrinting()) return;
  const CellRect r = GetSelection();
  const QRect px(r.left * m_nCellWidth, r.top * m_nCellHeight, (r.right - r.left) * m_nCellWidth,
                 (r.bottom - r.top) * m_nCellHeight);
  QPainter* p = pDC->GetPainter();
  p->save();
  p->setClipRect(pDC->GetClipBox(), Qt::IntersectClip);
  // A tint and a dashed frame: the block reads as one shape, and the inverted cursor
  // inside it stays a cell of its own.
  p->fillRect(px, QColor(80, 140, 255, 110));
  QPen pen(QColor(255, 255, 80));
  pen.setStyle(Qt::DashLine);
  pen.setWidth(1);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  // A one pixel pen draws its right and bottom lines one pixel beyond the rectangle's size. Taking
  // one off keeps the frame inside the block's own cells, the only ones RepaintSelectionChange
  // repaints for it.
  p->drawRect(px.adjusted(0, 0, -1, -1));
  p->restore();
}

// Cells are stored row after row, so row y starts at y * width. rect must not be inverted, as a
// negative width would turn into a huge size; without a picture the block comes back as
// constructed.
CCellBlock CCanvasView::ReadBlock(const CellRect& rect) const {
  CCellBlock block;
  const CCellGrid* grid = GetGrid();
  if (!grid) return block;
  block.width = rect.right - rect.left;
  block.height = rect.bottom - rect.top;
  block.cells.resize(static_cast<std::size_t>(block.width) * block.height);
  for (int y = 0; y < block.height; ++y)
    grid->GetRow(rect.left, rect.top + y, block.cells.data() + static_cast<std::size_t>(y) * block.width,
                 block.width);
  return block;
}

void CCanvasView::OnEditCopy() {
  if (!HasSelection() || !FollowPicture()) return;
  const CellRect r = GetSelection();
  // A block can be active and still empty once the picture has shrunk away from it; the clipboard
  // then keeps what it had.
  if (r.right <= r.left || r.bottom <= r.top) return;
  CellClipboard::Put(Clipboard(), ReadBlock(r));
}

void CCanvasView::BlankSelection(const std::string& name) { Editor().EraseSelection(name); }

void CCanvasView::OnEditCut() {
  if (!HasSelection() || !FollowPicture()) return;
  // Copied before the erase, which blanks the cells being read.
  OnEditCopy();
  BlankSelection(tr("Cut").toStdString());
}

void CCanvasView::OnEditClear() {
  if (!HasSelection() || !FollowPicture()) return;
  BlankSelection(tr("Delete").toStdString());
}

void CCanvasView::OnEditPaste() { Paste(false); }

void CCanvasView::OnEditPasteTransparent() { Paste(true); }

void CCanvasView::Paste(bool transparent) {
  // Besides proving there is a grid to read the attribute from, this clamps the cursor into the
  // picture before it serves as the place to paste.
  if (!FollowPicture()) return;
  const CCellBlock block = CellClipboard::Get(Clipboard(), GetGrid()->currentAttribute);
  if (block.IsEmpty()) return;
  Editor().Paste(m_nCursorCol, m_nCursorRow, block.width, block.height, block.cells, block.present, transparent);
}

void CCanvasView::OnSelectAll() {
  if (!FollowPicture()) return;
  // The end is the last cell itself, not one past it: an 80 by 25 picture gives (0, 0) to (79,
  // 24). The cursor stays where it is.
  SetSelection(0, 0, GetGrid()->width - 1, GetGrid()->height - 1);
}

void CCanvasView::OnEditUndo() {
  if (CDocumentCore* core = GetCore()) core->Undo();
  // The step may have changed the picture's size, so the scroll sizes and the cursor are brought
  // into line with it.
  FollowPicture();
}

void CCanvasView::OnEditRedo() {
  if (CDocumentCore* core = GetCore()) core->Redo();
  FollowPicture();
}

void CCanvasView::StepHistoryTo(std::size_t done) {
  if (CDocumentCore* core = GetCore()) core->StepTo(done);
  FollowPicture();
}

void CCanvasView::SetCurrentColour(bool background, int index) { Editor().SetColour(background, index); }
