#pragma once
// The window in which a picture is seen and edited: it draws the document's first
// picture cell by cell, marks the cursor cell by inverting it, moves the cursor with the
// keys and the mouse, and types and edits at the cursor. It holds no picture of its own:
// every operation fetches the document's picture afresh.
//
// The implementation is split by concern: canvas_view.cpp (drawing, scrolling, status
// pane, printing), canvas_view_cursor.cpp (movement), canvas_view_editing.cpp (edits),
// canvas_view_selection.cpp (block, clipboard, undo), canvas_view_zoom.cpp (zoom, blink),
// canvas_view_tools.cpp (the mouse mapped to cells for the editor's tools, and the
// tools' commands) and canvas_view_guides.cpp (the grid and the reference image).

#include <QImage>
#include <QRect>
#include <QTimer>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "framework/scroll_view.h"
#include "model/cell.h"
#include "view/cell_block.h"
#include "view/cursor_sender.h"
#include "view/reference_image.h"
#include "view_renderer/grid_overlay.h"
#include "view_renderer/pixel_rect.h"
#include "view_renderer/render_style.h"

class CCellGrid;
class CCmdUI;
class CDocumentCore;
class CPicture;
class CQuorvelDoc;
class QWheelEvent;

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
  // The accessible description follows the cursor's cell.
  void DescribeCursor();
  // Hands the cursor and block as they stand to the throttled sender; sent only while
  // the server speaks the extension.
  void NoteCursor();
  const CCursorSender& CursorSender() const { return m_cursorSender; }
  // There are no palettes to realise on this platform: nothing happens, the answer is 0.
  long OnRealizePalette(QWidget* window, long lParam);
  // WM_DOREALIZE (wParam: the active view) goes to OnRealizePalette; the rest to the base.
  long OnMessage(unsigned message, quintptr wParam, qintptr lParam) override;

  // The cell under a point of the window (window pixels) and which half of it, at the
  // zoom and cell size of the moment; a point beyond the picture's last column or row
  // gives the nearest cell. The one mapping from the mouse to the picture: every mouse
  // position becomes a cell through it. (0, 0) without a picture.
  CToolPoint CellAt(QPoint point) const;

  // --- Zoom and display options ----------------------------------------------------
  // Each picture pixel drawn as zoom x zoom pixels, RenderStyle::kMinZoom to kMaxZoom;
  // the cursor keeps its place in the window where the scroll range allows, and stays in
  // view.
  void SetZoom(int zoom);
  int GetZoom() const { return m_nZoom; }
  // kMaxZoom, or less for a picture too large in pixels at it.
  int GetLargestZoom() const;
  void OnZoomIn() { SetZoom(m_nZoom + 1); }
  void OnZoomOut() { SetZoom(m_nZoom - 1); }
  void OnActualSize() { SetZoom(RenderStyle::kMinZoom); }
  // How the screen shows the picture now: its display options, the zoom, and whether
  // blinking characters are in their shown phase.
  RenderStyle ScreenStyle() const;
  // One step of the blink: blinking characters appear or disappear, and the cells on
  // screen that blink are repainted. The timer calls it while the picture blinks.
  void OnBlinkTimer();
  bool IsBlinkShown() const { return m_bBlinkShown; }
  // Half the period of a blinking character, as on the hardware (about 1.9 blinks a second).
  static constexpr int kBlinkPhaseMs = 267;
  // What the status bar's insert pane says in insert and in overwrite mode ("INS", "OVR").
  static std::string InsertModeText(bool insert);

  // --- The grid and the reference image (canvas_view_guides.cpp) ---------------------
  // This window's own view of the picture, over and under it on screen only: never in
  // the document, an export, a printout or what is sent.
  void SetGridShown(bool shown);
  bool IsGridShown() const { return m_bGridShown; }
  // A line every cells columns and rows, CGridOverlay::kMinSpacing to kMaxSpacing.
  void SetGridSpacing(int cells);
  int GetGridSpacing() const { return m_nGridSpacing; }
  // image (read from source) under the picture, which is drawn over it at opacity
  // percent; a null image takes it away.
  void SetReferenceImage(const QImage& image, int opacity, const QString& source = {});
  const CReferenceImage& GetReferenceImage() const { return m_reference; }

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
  // F1 .. F12 (key 0 .. 11): the character of the key in the current set.
  void OnTypeFunctionKey(int key);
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
  bool HasSelection() const { return m_editor.selection.active; }
  // The block, right and bottom exclusive; meaningless without a selection.
  CellRect GetSelection() const;
  void SetSelection(int anchorCol, int anchorRow, int endCol, int endRow);
  void ClearSelection();
  void OnEditPasteTransparent();
  void OnEditUndo();
  void OnEditRedo();
  // Back or forward through the undo history until done of its steps are done (a click
  // in the undo history panel).
  void StepHistoryTo(std::size_t done);
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditClear();
  void OnSelectAll();
  // --- Tools (canvas_view_tools.cpp) ----------------------------------------------
  // The button goes down, moves and comes up: the current tool's gesture (Alt+click
  // takes the cell's character and colours with any tool).
  void OnMouseMove(unsigned flags, QPoint point) override;
  void OnLButtonUp(unsigned flags, QPoint point) override;
  CEditor& Editor();
  // Sets the foreground or background of the typed colour (the colour panel).
  void SetCurrentColour(bool background, int index);
  // A character typed at the cursor (the character panel, the function keys), whatever
  // its code.
  void TypeCode(int code);


 private:
  // Declared before the members that refer into it.
  CEditor m_editor;

 public:
  // The cursor is the editor's; the view moves it and keeps it on the picture.
  std::int32_t& m_nCursorCol = m_editor.cursorCol;
  std::int32_t& m_nCursorRow = m_editor.cursorRow;
  std::int32_t m_nCellWidth = 0;
  std::int32_t m_nCellHeight = 0;
  // The picture's 16 colours as colour references (0x00BBGGRR), taken at initial update
  // in place of a platform palette; drawing never uses them.
  std::vector<std::uint32_t> m_palette;
  BOOL m_bInsertMode = 0;  // starts in overwrite mode

 private:
  void RegisterCommands();
  void RegisterEditCommands();
  void RegisterZoomCommands();
  // Ctrl with the wheel zooms; the wheel alone scrolls.
  void wheelEvent(QWheelEvent* e) override;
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
  void BlankSelection(const std::string& name);
  // The clipboard's block at the cursor, opaque or transparent.
  void Paste(bool transparent);

  void RegisterToolCommands();
  // Repaints what a gesture or block operation changed in the view: the block's frame
  // and the preview (the picture's own cells are the core's to repaint).
  void RepaintAfter(bool hadSelection, const CellRect& oldSelection, const CellRect& oldPreview);
  // Runs a block operation of the editor and repaints the block's change.
  void OnBlock(const std::function<void()>& operation);
  static int ToolModifiers(unsigned flags);
  // Paints the picture pixels of area on screen in the 32-bit form, through an image kept
  // between paints (grown when a paint needs more) so no paint allocates.
  void PaintScreenPixels(CDC* pDC, const CCellGrid& grid, const CPicture& picture,
                         const RenderStyle& style, const PixelRect& area);
  QImage m_screenPixels;
  void RegisterGuideCommands();
  // The reference image under and the grid over picture pixels of area just painted
  // (32-bit, as PaintScreenPixels writes them).
  void DrawGuides(const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) const;
  // Scales the reference image to the picture's pixels as they are now.
  void FitReference();
  bool m_bGridShown = false;
  int m_nGridSpacing = CGridOverlay::kDefaultSpacing;
  CReferenceImage m_reference;
  int m_nZoom = RenderStyle::kMinZoom;
  int m_nWheelZoom = 0;  // wheel steps towards the next zoom, in eighths of a degree
  bool m_bBlinkShown = true;
  QTimer m_blinkTimer;
  // Runs the blink timer exactly while the picture shows bit 7 as blinking.
  void FollowBlinkMode(const CPicture& picture);

  CPicture* GetPicture() const;
  CCellGrid* GetGrid() const;
  // Takes a new picture size, display options or zoom into the cell size and the scroll
  // sizes, and clamps the cursor into the picture. False when there is no picture or it has no cells: commands then do nothing.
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
  // of row so that they start at column to; the row's last cell becomes blank. name: the
  // key's, for the undo history.
  void CloseRowGap(int row, int from, int to, const std::string& name);
};
