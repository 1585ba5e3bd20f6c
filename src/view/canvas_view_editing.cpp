// CCanvasView: typing and the editing commands. Each edit changes the grid first, marks
// the document modified and then, while the document is connected, sends the change.

#include <algorithm>

#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/modal_service.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "net/client_socket.h"
#include "view/canvas_view.h"

namespace {

constexpr int kLightShade = 0xB0;
constexpr int kMediumShade = 0xB1;
constexpr int kDarkShade = 0xB2;
constexpr int kFullBlock = 0xDB;

constexpr int kForegroundShift = 0;
constexpr int kBackgroundShift = 4;

}  // namespace

void CCanvasView::MarkModified() {
  if (CQuorvelDoc* doc = GetDocument()) doc->SetModifiedFlag(true);
}

void CCanvasView::SendCells(int left, int top, int right, int bottom) {
  CQuorvelDoc* doc = GetDocument();
  if (doc && doc->m_pClientSocket)
    doc->m_pClientSocket->SendCells(GetGrid(), left, top, right, bottom);
}

void CCanvasView::OnChar(unsigned ch, unsigned, unsigned) {
  if (!FollowPicture()) return;
  CCellGrid& grid = *GetGrid();
  const int col = m_nCursorCol, row = m_nCursorRow;
  MarkModified();
  grid.StoreCharacter(col, row, static_cast<int>(ch));
  grid.SetAttribute(col, row, grid.currentAttribute);
  SendCells(col, row, col + 1, row + 1);
  // No wrap: at the last column each further character overwrites the same cell.
  if (col < grid.width - 1) {
    ++m_nCursorCol;
    EnsureCursorVisible();
    RepaintCells(col, row, col + 1, row, false);
  } else {
    RepaintCell(col, row, false);
  }
}

void CCanvasView::OnTypeB0() { OnChar(kLightShade, 1, 0); }
void CCanvasView::OnTypeB1() { OnChar(kMediumShade, 1, 0); }
void CCanvasView::OnTypeB2() { OnChar(kDarkShade, 1, 0); }
void CCanvasView::OnTypeDB() { OnChar(kFullBlock, 1, 0); }

void CCanvasView::ShiftRowLeft(CCellGrid& grid, int row, int from, int to) {
  // Through a scratch row, so the run is read in full before any of it is overwritten.
  const int n = grid.width - from;
  CRowCellGrid scratch(n, 1);
  scratch.CopyBlock(from, row, grid, 0, 0, n, 1);
  grid.CopyBlock(0, 0, scratch, to, row, n, 1);
  grid.SetCellParts(grid.width - 1, row, kBlankAttribute, kBlankCharacter);
}

void CCanvasView::OnBackspace() {
  if (!FollowPicture() || m_nCursorCol <= 0) return;
  CCellGrid& grid = *GetGrid();
  MarkModified();
  const int row = m_nCursorRow;
  ShiftRowLeft(grid, row, m_nCursorCol, m_nCursorCol - 1);
  --m_nCursorCol;
  SendCells(m_nCursorCol, row, grid.width, row + 1);
  RepaintCells(m_nCursorCol, row, grid.width - 1, row, true);
}

void CCanvasView::OnDeleteChar() {
  if (!FollowPicture()) return;
  CCellGrid& grid = *GetGrid();
  // Marked even when the cursor is on the last column and nothing moves.
  MarkModified();
  const int col = m_nCursorCol, row = m_nCursorRow;
  if (col >= grid.width - 1) return;
  ShiftRowLeft(grid, row, col + 1, col);
  SendCells(col, row, grid.width, row + 1);
  RepaintCells(col, row, grid.width - 1, row, true);
}

void CCanvasView::OnNewLine() {
  if (!FollowPicture()) return;
  CCellGrid& grid = *GetGrid();
  const int oldCol = m_nCursorCol, oldRow = m_nCursorRow;
  m_nCursorRow = std::min(oldRow + 1, grid.height - 1);
  m_nCursorCol = 0;
  if (m_bInsertMode) {
    MarkModified();
    grid.InsertRow(m_nCursorRow);
    CQuorvelDoc* doc = GetDocument();
    if (doc && doc->m_pClientSocket) doc->m_pClientSocket->SendInsertRow(m_nCursorRow);
    // Everything from the old cursor row down has moved.
    const QRect client = GetClientRect();
    const int top = oldRow * m_nCellHeight - GetScrollPosition().y();
    InvalidateRect(QRect(0, top, client.width(), client.height() - top), true);
  }
  EnsureCursorVisible();
  RepaintCell(oldCol, oldRow, true);
  RepaintCell(m_nCursorCol, m_nCursorRow, true);
}

void CCanvasView::OnToggleInsert() {
  m_bInsertMode = !m_bInsertMode;
  if (FollowPicture()) RepaintCell(m_nCursorCol, m_nCursorRow, true);
}

void CCanvasView::StepColour(int shift, int step) {
  CCellGrid* grid = GetGrid();
  if (!grid) return;
  const int attr = grid->currentAttribute;
  const int nibble = ((attr >> shift) + step) & 0x0F;
  grid->currentAttribute =
      static_cast<std::uint16_t>(((attr & ~(0x0F << shift)) | (nibble << shift)) & 0xFF);
}

void CCanvasView::OnNextBackground() { StepColour(kBackgroundShift, 1); }
void CCanvasView::OnPrevBackground() { StepColour(kBackgroundShift, 15); }
void CCanvasView::OnNextForeground() { StepColour(kForegroundShift, 1); }
void CCanvasView::OnPrevForeground() { StepColour(kForegroundShift, 15); }

void CCanvasView::OnLoadPicture() {
  CQuorvelDoc* doc = GetDocument();
  if (!doc) return;
  CFileDialog dlg(true, {}, {}, OFN_ENABLESIZING, CQuorvelDoc::kPictureFilter);
  if (dlg.DoModal() != IDOK) return;
  if (!doc->LoadPicture(dlg.GetPathName())) {
    AfxMessageBox("Cannot load file!", MB_OK);
    return;
  }
  // The file may have brought another size: fetch the grid anew.
  FollowPicture();
  doc->SetModifiedFlag(true);
  if (CCellGrid* grid = GetGrid(); grid && doc->m_pClientSocket)
    doc->m_pClientSocket->SendCells(grid, 0, 0, grid->width, grid->height);
}
