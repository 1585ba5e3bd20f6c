#pragma once
// The window in which a picture is seen and edited: it draws the document's first
// picture cell by cell, marks the cursor cell by inverting it, moves the cursor with the
// keys and the mouse, and types and edits at the cursor. It holds no picture of its own:
// every operation fetches the document's picture afresh.
//
// The implementation is split by concern: canvas_view.cpp (drawing, scrolling, status
// pane, printing), canvas_view_cursor.cpp (movement), canvas_view_editing.cpp (edits).

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "framework/scroll_view.h"
#include "model/cell.h"
#include "view/cell_block.h"
#include "view/cursor_sender.h"
#include "view/pixel_rect.h"

class CCellGrid;
class CCmdUI;
class CDocumentCore;
class CPicture;
class CQuorvelDoc;

class CCanvasView : public CScrollView {
  Q_OBJECT

 public:
  explicit CCanvasView(QWidget* parent = nullptr);
  ~CCanvasView() override;

  CQuorvelDoc* GetDocument() const;

  // --- Drawing --------------------------------------------------------------------
  void OnInitialUpdate() override;
  // The picture also follows a change of its size here (a file loaded into it).
  void OnUpdate(CView* sender, long hint, void* pHint) override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
  // Repaints the window area of a cell rectangle (right and bottom exclusive), with erase.
  void InvalidateCells(int left, int top, int right, int bottom);
  void OnInvalidateCells(const CellRect& rect) override;
  // Fills what lies outside the picture with the window colour; the picture itself is
  // OnDraw's to paint.
  BOOL OnEraseBkgnd(CDC* pDC) override;
  // Also tells the others where the cursor and block are (NoteCursor): the pane's update
  // follows every move.
  void OnUpdatePosition(CCmdUI* pCmdUI);
  // Hands the cursor and block as they stand to the throttled sender; sent only while
  // the server speaks the extension.
  void NoteCursor();
  const CCursorSender& CursorSender() const { return m_cursorSender; }
  // There are no palettes to realise on this platform: nothing happens, the answer is 0.
  long OnRealizePalette(QWidget* window, long lParam);
  // WM_DOREALIZE (wParam: the active view) goes to OnRealizePalette; the rest to the base.
  long OnMessage(unsigned message, quintptr wParam, qintptr lParam) override;

  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

  // --- Cursor movement ------------------------------------------------------------
  void OnCursorUp();
  void OnCursorDown();
  void OnCursorLeft();
  void OnCursorRight();
  void OnRowStart();
  void OnRowEnd();
  void OnFirstRow();
  void OnLastRow();
  void OnFirstCell();  // Ctrl+Home
  void OnLastCell();   // Ctrl+End
  void OnPageDown();
  void OnPageUp();
  // A click outside the picture goes to the nearest cell of the picture.
  void OnLButtonDown(unsigned flags, QPoint point) override;
  // Scrolls as little as needed to show the whole cursor cell, as far as the range allows.
  void EnsureCursorVisible();
  // Rows of one page step: the client height in cells, plus one.
  int GetPageRows() const;

  // --- Editing --------------------------------------------------------------------
  // A key's character; Escape with a block selected drops the block instead.
  void OnChar(unsigned ch, unsigned repeat, unsigned flags) override;
  void OnTypeB0();  // F1, F6 .. F12: light shade
  void OnTypeB1();  // F2: medium shade
  void OnTypeB2();  // F3: dark shade
  void OnTypeDB();  // F4, F5: full block
  void OnBackspace();
  void OnDeleteChar();
  void OnNewLine();
  void OnToggleInsert();
  void OnNextBackground();
  void OnPrevBackground();
  void OnNextForeground();
  void OnPrevForeground();
  void OnLoadPicture();

  // --- Selection, clipboard, undo (canvas_view_selection.cpp) -----------------------
  bool HasSelection() const { return m_bSelection; }
  // The block, right and bottom exclusive; meaningless without a selection.
  CellRect GetSelection() const;
  void SetSelection(int anchorCol, int anchorRow, int endCol, int endRow);
  void ClearSelection();
  // Dragging with the left button held selects from the cell first pressed.
  void OnMouseMove(unsigned flags, QPoint point) override;
  void OnLButtonUp(unsigned flags, QPoint point) override;
  void OnEditUndo();
  void OnEditRedo();
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditClear();
  void OnSelectAll();
  // Sets the foreground or background of the typed colour (the colour panel).
  void SetCurrentColour(bool background, int index);
  // A character typed at the cursor (the character panel, the function keys), whatever
  // its code.
  void TypeCode(int code);

  std::int32_t m_nCursorCol = 0;
  std::int32_t m_nCursorRow = 0;
  std::int32_t m_nCellWidth = 0;
  std::int32_t m_nCellHeight = 0;
  // The picture's 16 colours as colour references (0x00BBGGRR), taken at initial update
  // in place of a platform palette; drawing never uses them.
  std::vector<std::uint32_t> m_palette;
  BOOL m_bInsertMode = 0;  // starts in overwrite mode

 private:
  void RegisterCommands();
  void RegisterEditCommands();
  // Shift with a movement key: the block grows from where the cursor stood.
  void Extend(void (CCanvasView::*move)());
  // A movement key alone: the block goes.
  void Plain(void (CCanvasView::*move)());
  // Repaints the cells in which the old and the new block differ.
  void RepaintSelectionChange(bool hadOld, const CellRect& oldRect);
  void DrawSelection(CDC* pDC) const;
  // The others' cursors and selections, over the picture on screen only.
  void DrawPresence(CDC* pDC) const;
  // Repaints where the others' cursors were and where they are now.
  void RepaintPresence();
  // The picture pixels of a rectangle of cells.
  QRect CellPixels(const CellRect& rect) const;
  CCursorSender m_cursorSender;
  QRegion m_presenceArea;  // picture pixels the overlay last covered
  CCellBlock ReadBlock(const CellRect& rect) const;
  void BlankSelection();

  bool m_bSelection = false;
  std::int32_t m_nAnchorCol = 0, m_nAnchorRow = 0;  // where the block started
  std::int32_t m_nEndCol = 0, m_nEndRow = 0;        // its opposite corner
  bool m_bDragging = false;
  // Paints the picture pixels of area on screen in the 32-bit form, through an image kept
  // between paints (grown when a paint needs more) so no paint allocates.
  void PaintScreenPixels(CDC* pDC, const CCellGrid& grid, const CPicture& picture,
                         const PixelRect& area);
  QImage m_screenPixels;

  CPicture* GetPicture() const;
  CCellGrid* GetGrid() const;
  // Takes a new picture size into the scroll sizes and clamps the cursor into the
  // picture. False when there is no picture or it has no cells: commands then do nothing.
  bool FollowPicture();
  void SetScrollSizesFor(const CCellGrid& grid);

  // Repaints a rectangle of picture pixels at the scroll position of the moment.
  void RepaintPixels(const QRect& picturePixels, bool erase);
  // Repaints cells left..right, top..bottom (inclusive).
  void RepaintCells(int left, int top, int right, int bottom, bool erase);
  void RepaintCell(int col, int row, bool erase) { RepaintCells(col, row, col, row, erase); }
  // Sets the cursor, scrolls it into view and repaints the old and the new cell.
  void JumpTo(int col, int row);

  // The core of the document, through which every edit goes; null without a document.
  CDocumentCore* GetCore() const;
  // Closes the gap left at column to by moving the cells from column from to the end
  // of row so that they start at column to; the row's last cell becomes blank.
  void CloseRowGap(int row, int from, int to);
  void StepColour(int shift, int step);
};
