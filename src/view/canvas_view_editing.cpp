// CCanvasView: typing and the editing commands. Each edit is handed to the document's
// core, which marks the document modified, stores the cells, sends them while connected
// and repaints every view; the view then moves and repaints its own cursor.

#include <algorithm>
#include <vector>

#include "base/file_result.h"
#include "core/document_core.h"
#include "core/format_registry.h"

#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/modal_service.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/canvas_view.h"

namespace {

constexpr unsigned kEscape = 27;


}  // namespace

CDocumentCore* CCanvasView::GetCore() const {
  CQuorvelDoc* doc = GetDocument();
  return doc ? &doc->Core() : nullptr;
}

void CCanvasView::OnChar(unsigned ch, unsigned, unsigned) {
  if (ch == kEscape && HasSelection()) {
    ClearSelection();
    return;
  }
  TypeCode(static_cast<int>(ch));
}

void CCanvasView::TypeCode(int ch) {
  if (!FollowPicture()) return;
  const CCellGrid& grid = *GetGrid();
  const int col = m_nCursorCol, row = m_nCursorRow;
  const cell typed = MakeCell(grid.currentAttribute, ch);
  GetCore()->TypeCell(col, row, typed);
  // No wrap: at the last column each further character overwrites the same cell.
  if (col < grid.width - 1) {
    ++m_nCursorCol;
    EnsureCursorVisible();
    RepaintCells(col, row, col + 1, row, false);
  } else {
    RepaintCell(col, row, false);
  }
}

void CCanvasView::OnTypeFunctionKey(int key) { TypeCode(Editor().FunctionKeyCharacter(key)); }

void CCanvasView::CloseRowGap(int row, int from, int to, const std::string& name) {
  // The cells from column from to the end of the row, moved to start at column to, with
  // a blank at the row's end; read in full before the document changes any of them.
  const CCellGrid& grid = *GetGrid();
  std::vector<cell> cells(static_cast<std::size_t>(grid.width - to), kBlankCell);
  grid.GetRow(from, row, cells.data(), grid.width - from);
  GetCore()->BeginGroup(name);
  GetCore()->PutCells(CellRect{to, row, grid.width, row + 1}, cells.data(), CDocumentCore::Origin::kTyped);
  GetCore()->EndGroup();
}

void CCanvasView::OnBackspace() {
  if (!FollowPicture() || m_nCursorCol <= 0) return;
  const int row = m_nCursorRow;
  CloseRowGap(row, m_nCursorCol, m_nCursorCol - 1, tr("Backspace").toStdString());
  --m_nCursorCol;
  RepaintCells(m_nCursorCol, row, GetGrid()->width - 1, row, true);
}

void CCanvasView::OnDeleteChar() {
  if (!FollowPicture()) return;
  const int col = m_nCursorCol, row = m_nCursorRow;
  if (col >= GetGrid()->width - 1) {
    // Marked even when the cursor is on the last column and nothing moves.
    GetCore()->MarkModified(CDocumentCore::Origin::kTyped);
    return;
  }
  CloseRowGap(row, col + 1, col, tr("Delete").toStdString());
  RepaintCells(col, row, GetGrid()->width - 1, row, true);
}

void CCanvasView::OnNewLine() {
  if (!FollowPicture()) return;
  const int oldCol = m_nCursorCol, oldRow = m_nCursorRow;
  m_nCursorRow = std::min(oldRow + 1, GetGrid()->height - 1);
  m_nCursorCol = 0;
  if (m_bInsertMode) {
    const CDocumentCore::InsertedRow inserted = GetCore()->InsertRowBelow(oldRow);
    // A picture that grew has the new row below its old last one.
    if (inserted.row >= 0) m_nCursorRow = inserted.row;
    FollowPicture();
    // Everything from the old cursor row down has moved.
    const QRect client = GetClientRect();
    const int top = oldRow * m_nCellHeight - GetScrollPosition().y();
    InvalidateRect(QRect(0, top, client.width(), client.height() - top), true);
    if (inserted.lostCells) {
      if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(
            tr("The last row went off the bottom of the picture: Undo brings it back.").toStdString());
    }
  }
  EnsureCursorVisible();
  RepaintCell(oldCol, oldRow, true);
  RepaintCell(m_nCursorCol, m_nCursorRow, true);
}

void CCanvasView::OnToggleInsert() {
  m_bInsertMode = !m_bInsertMode;
  if (FollowPicture()) RepaintCell(m_nCursorCol, m_nCursorRow, true);
}

void CCanvasView::OnNextBackground() { Editor().StepColour(true, 1); }
void CCanvasView::OnPrevBackground() { Editor().StepColour(true, -1); }
void CCanvasView::OnNextForeground() { Editor().StepColour(false, 1); }
void CCanvasView::OnPrevForeground() { Editor().StepColour(false, -1); }

void CCanvasView::OnLoadPicture() {
  CQuorvelDoc* doc = GetDocument();
  if (!doc) return;
  CFileDialog dlg(true, {}, {}, OFN_ENABLESIZING, CFormatRegistry::OpenFilter());
  dlg.m_strTitle = tr("Load").toStdString();
  if (dlg.DoModal() != IDOK) return;
  // Marked, sent whole while connected and repainted by the document.
  const CFileResult loaded = doc->LoadPicture(dlg.GetPathName(), CDocumentCore::Origin::kLoaded);
  if (!loaded.Ok()) {
    if (loaded.Cause() != CFileException::cancelled)
      AfxMessageBox(tr("Cannot load file!").toStdString() + "\n" + loaded.Message(), MB_OK);
    return;
  }
  // The file may have brought another size.
  FollowPicture();
}
