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

#include "app/resource_ids.h"
#include "core/document_core.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/dc.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"
#include "view/cell_clipboard.h"

namespace {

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
    auto move = e.move;
    OnCommand(e.id, [this, move] { Extend(move); });
  }

  OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
  OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
  OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
  OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
  OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
  OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
  OnCommand(ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });

  OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI* ui) { ui->Enable(GetCore() && GetCore()->CanUndo()); });
  OnUpdateCommand(ID_EDIT_REDO, [this](CCmdUI* ui) { ui->Enable(GetCore() && GetCore()->CanRedo()); });
  for (unsigned id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
    OnUpdateCommand(id, [this](CCmdUI* ui) { ui->Enable(HasSelection()); });
  OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI* ui) {
    ui->Enable(GetGrid() != nullptr && CellClipboard::CanPaste(Clipboard()));
  });
  OnUpdateCommand(ID_EDIT_SELECT_ALL, [this](CCmdUI* ui) { ui->Enable(GetGrid() != nullptr); });
  OnUpdateCommand(ID_INDICATOR_INSERT, [this](CCmdUI* ui) {
    ui->Enable();
    ui->SetText(m_bInsertMode ? "INS" : "OVR");
  });
}

CellRect CCanvasView::GetSelection() const {
  CellRect r{std::min(m_nAnchorCol, m_nEndCol), std::min(m_nAnchorRow, m_nEndRow),
             std::max(m_nAnchorCol, m_nEndCol) + 1, std::max(m_nAnchorRow, m_nEndRow) + 1};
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
    return region(on, r) - region(on, CellRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  };
  const CellRect now = GetSelection();
  // The tint changes where only one block lies; a frame also crosses cells both blocks
  // hold, as when a drag comes back inside the block it made.
  const QRegion changed = (region(hadOld, oldRect) ^ region(m_bSelection, now)) + edge(hadOld, oldRect) +
                          edge(m_bSelection, now);
  for (const QRect& r : changed) RepaintCells(r.left(), r.top(), r.right(), r.bottom(), false);
}

void CCanvasView::SetSelection(int anchorCol, int anchorRow, int endCol, int endRow) {
  const bool had = m_bSelection;
  const CellRect old = GetSelection();
  m_bSelection = true;
  m_nAnchorCol = anchorCol;
  m_nAnchorRow = anchorRow;
  m_nEndCol = endCol;
  m_nEndRow = endRow;
  RepaintSelectionChange(had, old);
}

void CCanvasView::ClearSelection() {
  if (!m_bSelection) return;
  const CellRect old = GetSelection();
  m_bSelection = false;
  RepaintSelectionChange(true, old);
}

void CCanvasView::Plain(void (CCanvasView::*move)()) {
  ClearSelection();
  if (CDocumentCore* core = GetCore()) core->EndTyping();
  (this->*move)();
}

void CCanvasView::Extend(void (CCanvasView::*move)()) {
  if (!FollowPicture()) return;
  GetCore()->EndTyping();
  const int anchorCol = m_bSelection ? m_nAnchorCol : m_nCursorCol;
  const int anchorRow = m_bSelection ? m_nAnchorRow : m_nCursorRow;
  (this->*move)();
  SetSelection(anchorCol, anchorRow, m_nCursorCol, m_nCursorRow);
}

void CCanvasView::OnLButtonUp(unsigned, QPoint) { m_bDragging = false; }

void CCanvasView::OnMouseMove(unsigned, QPoint point) {
  if (!m_bDragging || !FollowPicture()) return;
  const QPoint at = CellAt(point);
  const int col = at.x(), row = at.y();
  if (col == m_nCursorCol && row == m_nCursorRow) return;
  const int anchorCol = m_bSelection ? m_nAnchorCol : m_nCursorCol;
  const int anchorRow = m_bSelection ? m_nAnchorRow : m_nCursorRow;
  JumpTo(col, row);
  SetSelection(anchorCol, anchorRow, col, row);
}

void CCanvasView::DrawSelection(CDC* pDC) const {
  if (!m_bSelection || pDC->IsPrinting()) return;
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
  p->drawRect(px.adjusted(0, 0, -1, -1));
  p->restore();
}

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
  if (!m_bSelection || !FollowPicture()) return;
  const CellRect r = GetSelection();
  if (r.right <= r.left || r.bottom <= r.top) return;
  CellClipboard::Put(Clipboard(), ReadBlock(r));
}

void CCanvasView::BlankSelection() {
  const CellRect r = GetSelection();
  if (r.right <= r.left || r.bottom <= r.top) return;
  const std::vector<cell> blanks(static_cast<std::size_t>(r.right - r.left) * (r.bottom - r.top), kBlankCell);
  GetCore()->PutCells(r, blanks.data(), CDocumentCore::Origin::kTyped);
}

void CCanvasView::OnEditCut() {
  if (!m_bSelection || !FollowPicture()) return;
  OnEditCopy();
  BlankSelection();
}

void CCanvasView::OnEditClear() {
  if (!m_bSelection || !FollowPicture()) return;
  BlankSelection();
}

void CCanvasView::OnEditPaste() {
  if (!FollowPicture()) return;
  const CCellGrid& grid = *GetGrid();
  CCellBlock block = CellClipboard::Get(Clipboard(), grid.currentAttribute);
  if (block.IsEmpty()) return;
  // Clipped at the picture's edges: no wrap, nothing beyond the last row.
  const int w = std::min(block.width, grid.width - m_nCursorCol);
  const int h = std::min(block.height, grid.height - m_nCursorRow);
  const CellRect r{m_nCursorCol, m_nCursorRow, m_nCursorCol + w, m_nCursorRow + h};
  CCellBlock target = ReadBlock(r);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (block.Has(x, y))
        target.cells[static_cast<std::size_t>(y) * w + x] = block.cells[static_cast<std::size_t>(y) * block.width + x];
  GetCore()->PutCells(r, target.cells.data(), CDocumentCore::Origin::kTyped);
}

void CCanvasView::OnSelectAll() {
  if (!FollowPicture()) return;
  SetSelection(0, 0, GetGrid()->width - 1, GetGrid()->height - 1);
}

void CCanvasView::OnEditUndo() {
  if (CDocumentCore* core = GetCore()) core->Undo();
  FollowPicture();
}

void CCanvasView::OnEditRedo() {
  if (CDocumentCore* core = GetCore()) core->Redo();
  FollowPicture();
}

void CCanvasView::SetCurrentColour(bool background, int index) {
  CCellGrid* grid = GetGrid();
  if (!grid) return;
  const int shift = background ? 4 : 0;
  grid->currentAttribute =
      static_cast<std::uint16_t>(((grid->currentAttribute & ~(0x0F << shift)) | ((index & 0x0F) << shift)) & 0xFF);
}
