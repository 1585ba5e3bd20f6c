// CCanvasView: construction, drawing, invalidation, the status pane, printing.

#include "view/canvas_view.h"

#include <QAccessible>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app_ids/resource_ids.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/dc.h"
#include "model/cell_grid.h"
#include "model/character_names.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/text_palette.h"
#include "editor/preview_grid.h"
#include "view_renderer/canvas_renderer.h"
#include "view/presence_overlay.h"

namespace {

constexpr int kPageColumns = 80;  // a trough click moves this many columns
constexpr int kPageRows = 25;     // ... or rows, whatever the window's size
// An attribute holds each of its colours in four bits, so palette indexes run from 0 to 15.
constexpr int kPaletteSize = 16;

}  // namespace

CCanvasView::CCanvasView(QWidget* parent)
    : CScrollView(parent), m_cursorSender([this](const CCursorSender::State& state) {
        // Document and connection are looked up again for each send, so no pointer outlives its
        // owner here. The answer says whether the state went out: false without a document,
        // without a connection, or when the connection does not speak the extension.
        const CQuorvelDoc* doc = GetDocument();
        CDocumentConnection* connection = doc != nullptr ? doc->Connection() : nullptr;
        if (connection == nullptr || !connection->SpeaksExtension()) return false;
        connection->SendCursor(state.col, state.row, state.selection);
        return true;
      }) {
  RegisterCommands();
  setAccessibleName(tr("Picture"));
  // The interval and the handler are set here, but the timer is not started.
  m_blinkTimer.setInterval(kBlinkPhaseMs);
  connect(&m_blinkTimer, &QTimer::timeout, this, [this] { OnBlinkTimer(); });
}

CCanvasView::~CCanvasView() = default;

void CCanvasView::RegisterCommands() {
  OnCommand(ID_CURSOR_UP, [this] { Plain(&CCanvasView::OnCursorUp); });
  OnCommand(ID_CURSOR_DOWN, [this] { Plain(&CCanvasView::OnCursorDown); });
  OnCommand(ID_CURSOR_LEFT, [this] { Plain(&CCanvasView::OnCursorLeft); });
  OnCommand(ID_CURSOR_RIGHT, [this] { Plain(&CCanvasView::OnCursorRight); });
  OnCommand(ID_ROW_START, [this] { Plain(&CCanvasView::OnRowStart); });
  OnCommand(ID_ROW_END, [this] { Plain(&CCanvasView::OnRowEnd); });
  OnCommand(ID_LAST_ROW, [this] { Plain(&CCanvasView::OnLastRow); });
  OnCommand(ID_FIRST_ROW, [this] { Plain(&CCanvasView::OnFirstRow); });
  OnCommand(ID_FIRST_CELL, [this] { Plain(&CCanvasView::OnFirstCell); });
  OnCommand(ID_LAST_CELL, [this] { Plain(&CCanvasView::OnLastCell); });
  OnCommand(ID_PAGE_DOWN, [this] { Plain(&CCanvasView::OnPageDown); });
  OnCommand(ID_PAGE_UP, [this] { Plain(&CCanvasView::OnPageUp); });

  OnCommand(ID_BACKSPACE, [this] { OnBackspace(); });
  // With a block selected, Delete blanks it.
  OnCommand(ID_DELETE_CHAR, [this] { HasSelection() ? OnEditClear() : OnDeleteChar(); });
  // The handler gets the offset from ID_TYPE_F1, so F1 arrives as 0 and F12 as 11. This needs the
  // twelve ids to follow one another in key order.
  OnCommandRange(ID_TYPE_F1, ID_TYPE_F12, [this](unsigned id) { OnTypeFunctionKey(static_cast<int>(id - ID_TYPE_F1)); });
  OnCommand(ID_LOAD_PICTURE, [this] { OnLoadPicture(); });
  OnCommand(ID_NEW_LINE, [this] { OnNewLine(); });
  OnCommand(ID_TOGGLE_INSERT, [this] { OnToggleInsert(); });
  OnCommand(ID_NEXT_BACKGROUND, [this] { OnNextBackground(); });
  OnCommand(ID_PREV_BACKGROUND, [this] { OnPrevBackground(); });
  OnCommand(ID_NEXT_FOREGROUND, [this] { OnNextForeground(); });
  OnCommand(ID_PREV_FOREGROUND, [this] { OnPrevForeground(); });

  OnUpdateCommand(ID_INDICATOR_POSITION, [this](CCmdUI* ui) { OnUpdatePosition(ui); });
  OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
  OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(); });
  OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  RegisterEditCommands();
  RegisterZoomCommands();
  RegisterToolCommands();
  RegisterGuideCommands();
}

// Null both when no document is attached and when the attached one is of another class, so callers
// must check it.
CQuorvelDoc* CCanvasView::GetDocument() const {
  return dynamic_cast<CQuorvelDoc*>(CScrollView::GetDocument());
}

CPicture* CCanvasView::GetPicture() const {
  CQuorvelDoc* doc = GetDocument();
  return doc ? doc->GetPicture() : nullptr;
}

// Null when any link of the chain is missing: the document, its picture or the picture's grid.
CCellGrid* CCanvasView::GetGrid() const {
  CPicture* picture = GetPicture();
  return picture ? picture->grid.get() : nullptr;
}

// Sets the cell size that FollowPicture checks before it does anything. If the picture, its font
// or its grid is missing, nothing is set up here.
void CCanvasView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  CPicture* picture = GetPicture();
  if (!picture || !picture->font || !picture->grid) return;
  const RenderStyle style = ScreenStyle();
  m_nCellWidth = style.CellWidth(*picture->font);
  m_nCellHeight = style.CellHeight(*picture->font);
  SetScrollSizesFor(*picture->grid);
  FollowBlinkMode(*picture);

  // Emptied first, so that a second initial update does not append another sixteen colours;
  // without a palette the list stays empty.
  m_palette.clear();
  if (picture->palette)
    for (int i = 0; i < kPaletteSize; ++i) m_palette.push_back(picture->palette->GetColorRef(i));
}

void CCanvasView::SetScrollSizesFor(const CCellGrid& grid) {
  const int cw = m_nCellWidth, ch = m_nCellHeight;
  SetScrollSizes(MM_TEXT, QSize(cw * grid.width, ch * grid.height),
                 QSize(kPageColumns * cw, kPageRows * ch), QSize(cw, ch));
}

// Brings the cell size, the scroll range and the cursor in line with the picture as it now stands.
// False means there was nothing usable to follow, and the cursor was then left where it was.
bool CCanvasView::FollowPicture() {
  CPicture* picture = GetPicture();
  CCellGrid* grid = GetGrid();
  // Nothing is followed before the initial update has set the view up.
  if (!grid || !picture->font || m_nCellWidth <= 0 || m_nCellHeight <= 0) return false;
  // A picture grown tall, or given taller cells, may no longer fit the zoom in pixels.
  m_nZoom = std::min(m_nZoom, GetLargestZoom());
  const RenderStyle style = ScreenStyle();
  const int cw = style.CellWidth(*picture->font), ch = style.CellHeight(*picture->font);
  if (cw <= 0 || ch <= 0) return false;
  FollowBlinkMode(*picture);
  const QSize total(cw * grid->width, ch * grid->height);
  // The cell size is compared as well as the total, because the total alone can hide a change: 80
  // columns of 8 pixels and 40 columns of 16 are both 640 wide.
  if (cw != m_nCellWidth || ch != m_nCellHeight || total != GetTotalSize()) {
    m_nCellWidth = cw;
    m_nCellHeight = ch;
    SetScrollSizesFor(*grid);
    Invalidate();
  }
  FitReference();
  // Must come before the clamps: a width of 0 would give them the range 0 to -1, for which
  // std::clamp is undefined.
  if (grid->width <= 0 || grid->height <= 0) return false;
  const int col = std::clamp(m_nCursorCol, 0, grid->width - 1);
  const int row = std::clamp(m_nCursorRow, 0, grid->height - 1);
  // Both cells are repainted, the old one to lose the inverted cursor and the new one to gain it.
  // If a picture shrinks to 80 columns, a cursor at column 99 moves to 79.
  if (col != m_nCursorCol || row != m_nCursorRow) {
    RepaintCell(m_nCursorCol, m_nCursorRow, true);
    m_nCursorCol = col;
    m_nCursorRow = row;
    RepaintCell(col, row, true);
  }
  return true;
}

void CCanvasView::OnUpdate(CView* sender, long hint, void* pHint) {
  // A change of presence touches no cells, so the participants' marks are repainted and both the
  // base class's update and FollowPicture are skipped.
  if (hint == CQuorvelDoc::kHintPresence) {
    RepaintPresence();
    return;
  }
  CScrollView::OnUpdate(sender, hint, pHint);
  FollowPicture();
}

// Paints from the bottom up: the picture's cells, the selection, the cursor as an inverted cell,
// then the other participants' marks. The order matters, since inverting the cursor's cell acts on
// what is already there. Coordinates are pixels of the picture, not of the window.
void CCanvasView::OnDraw(CDC* pDC) {
  CPicture* picture = GetPicture();
  if (!picture || !picture->grid || !picture->font || !picture->palette) return;
  const CCellGrid& grid = *picture->grid;

  const QRect box = pDC->GetClipBox();
  // PixelRect's right and bottom lie one past the last pixel, so they are built from x plus width;
  // QRect::right() would lose a column.
  const PixelRect clip{box.x(), box.y(), box.x() + box.width(), box.y() + box.height()};
  if (pDC->IsPrinting()) {
    // A printout takes the defined 24-bit buffer as it stands, unzoomed, as the PNG
    // export shows the picture.
    const CRenderBuffer buffer =
        CCanvasRenderer::Render(grid, *picture->font, *picture->palette, RenderStyle::Of(*picture), clip);
    if (!buffer.IsEmpty()) {
      const PixelRect& area = buffer.Area();
      pDC->SetDIBitsToDevice(area.left, area.top, area.Width(), area.Height(), buffer.Bits(),
                             buffer.Stride());
    }
  } else {
    const RenderStyle style = ScreenStyle();
    const QSize total = GetTotalSize();
    const PixelRect shown{0, 0, total.width(), total.height()};
    // The scroll size is what the view last took over, while PictureArea follows the grid as it is
    // now. Cutting to both keeps the paint inside the smaller one when the picture has changed
    // size and the view has not yet followed.
    const PixelRect area =
        clip.Intersected(shown).Intersected(CCanvasRenderer::PictureArea(grid, *picture->font, style));
    if (m_editor.Preview().IsEmpty()) {
      PaintScreenPixels(pDC, grid, *picture, style, area);
    } else {
      // A gesture's change is shown over the picture until it is made.
      const CPreviewGrid preview(grid, m_editor.Preview());
      PaintScreenPixels(pDC, preview, *picture, style, area);
    }
  }

  DrawSelection(pDC);
  // A printout shows the picture alone, as its PNG export does. A cursor left outside by
  // a picture that just shrank is not drawn off the picture.
  if (!pDC->IsPrinting() && m_nCursorCol < grid.width && m_nCursorRow < grid.height)
    pDC->InvertRect(QRect(m_nCursorCol * m_nCellWidth, m_nCursorRow * m_nCellHeight,
                          m_nCellWidth, m_nCellHeight));
  DrawPresence(pDC);
}

// Right and bottom are exclusive: with cells of 8 by 16, the block from column 2 to 5 and row 1 to
// 3 becomes 24 by 32 pixels at (16, 16). The scroll position is not taken off here.
QRect CCanvasView::CellPixels(const CellRect& rect) const {
  return {rect.left * m_nCellWidth, rect.top * m_nCellHeight, (rect.right - rect.left) * m_nCellWidth,
          (rect.bottom - rect.top) * m_nCellHeight};
}

void CCanvasView::DrawPresence(CDC* pDC) const {
  const CPicture* picture = GetPicture();
  const CQuorvelDoc* doc = GetDocument();
  if (pDC->IsPrinting() || doc == nullptr || picture == nullptr || !picture->palette ||
      doc->Presence().Participants().empty())
    return;
  QPainter* p = pDC->GetPainter();
  // The painter belongs to the device context, so its state is saved and put back; otherwise the
  // narrowed clip would stay for whatever is drawn next.
  p->save();
  p->setClipRect(pDC->GetClipBox(), Qt::IntersectClip);
  CPresenceOverlay(doc->Presence(), *picture->palette, font(), [this](const CellRect& r) { return CellPixels(r); })
      .Paint(*p);
  p->restore();
}

void CCanvasView::RepaintPresence() {
  const CPicture* picture = GetPicture();
  const CQuorvelDoc* doc = GetDocument();
  QRegion now;
  if (doc != nullptr && picture != nullptr && picture->palette)
    now = CPresenceOverlay(doc->Presence(), *picture->palette, font(), [this](const CellRect& r) {
            return CellPixels(r);
          }).Area();
  // The old area is repainted along with the new one, so that a mark that moved or went is wiped
  // where it was. Without a document or a palette the new area is empty and just the old marks are
  // cleared. The remembered area is in picture pixels and so stays right when the view scrolls.
  for (const QRect& r : now + m_presenceArea) RepaintPixels(r, true);
  m_presenceArea = now;
}

// Hands the sender the cursor and the selected block, or an empty rectangle when nothing is
// selected. The callback given in the constructor does the sending.
void CCanvasView::NoteCursor() {
  CCursorSender::State state{m_nCursorCol, m_nCursorRow, HasSelection() ? GetSelection() : CellRect{}};
  m_cursorSender.Note(state);
}

// Paints the cells and then the guides over them, by one of two ways: straight into the window's
// pixels where the device context offers them, or through m_screenPixels, which is then copied
// out. The area is in picture pixels and must already be cut to the picture.
void CCanvasView::PaintScreenPixels(CDC* pDC, const CCellGrid& grid, const CPicture& picture,
                                    const RenderStyle& style, const PixelRect& area) {
  if (area.IsEmpty()) return;
  CDC::DirectPixels direct;
  if (pDC->GetDirectRgb32(direct)) {
    // Straight into the window's own pixels, each part that this paint may change.
    const QRegion wanted = QRegion(QRect(area.left, area.top, area.Width(), area.Height())).translated(direct.offset);
    for (const QRect& r : wanted & direct.region) {
      // Back from window to picture pixels, with 1 added because QRect's right and bottom are the
      // last pixels inside. With an offset of -100, window columns 0 to 49 are picture columns 100
      // up to, but not including, 150.
      const PixelRect part{r.left() - direct.offset.x(), r.top() - direct.offset.y(),
                           r.right() + 1 - direct.offset.x(), r.bottom() + 1 - direct.offset.y()};
      // The address of the part's top left pixel, at 4 bytes a pixel: for (10, 2) and 2560 bytes a
      // line it is 2 * 2560 + 40 = 5160 bytes in.
      std::uint8_t* at = direct.bits + static_cast<std::size_t>(r.top()) * direct.bytesPerLine +
                         4 * static_cast<std::size_t>(r.left());
      CCanvasRenderer::Fill32(grid, *picture.font, *picture.palette, style, part, at, direct.bytesPerLine);
      DrawGuides(part, at, direct.bytesPerLine);
    }
    return;
  }
  // The buffer grows and does not shrink: holding 640 by 100 and asked for 200 by 300, it becomes
  // 640 by 300. Its old content need not be kept, as the area is filled afresh below.
  if (m_screenPixels.width() < area.Width() || m_screenPixels.height() < area.Height())
    m_screenPixels = QImage(std::max(area.Width(), m_screenPixels.width()),
                            std::max(area.Height(), m_screenPixels.height()), QImage::Format_RGB32);
  if (m_screenPixels.isNull()) return;  // no memory for it: the strip stays as erased
  // The line length comes from the image, not from the area, because the buffer may be wider than
  // what is drawn now. The filling, the guides and the copy must all use the same value.
  const auto bytesPerLine = static_cast<std::size_t>(m_screenPixels.bytesPerLine());
  CCanvasRenderer::Fill32(grid, *picture.font, *picture.palette, style, area, m_screenPixels.bits(),
                          bytesPerLine);
  DrawGuides(area, m_screenPixels.bits(), bytesPerLine);
  pDC->DrawRgb32(area.left, area.top, area.Width(), area.Height(), m_screenPixels.constBits(),
                 bytesPerLine);
}

// Right and bottom are exclusive here, unlike in RepaintCells. The scroll position is taken off to
// get from picture to window pixels.
void CCanvasView::InvalidateCells(int left, int top, int right, int bottom) {
  const QPoint s = GetScrollPosition();
  const int cw = m_nCellWidth, ch = m_nCellHeight;
  InvalidateRect(QRect(QPoint(left * cw - s.x(), top * ch - s.y()),
                       QSize((right - left) * cw, (bottom - top) * ch)),
                 true);
}

void CCanvasView::OnInvalidateCells(const CellRect& rect) {
  // Cells from a peer may come after a size record: take the new size first.
  FollowPicture();
  InvalidateCells(rect.left, rect.top, rect.right, rect.bottom);
}

// Fills just what lies outside the picture, leaving the picture's own pixels to OnDraw. The
// nonzero answer says the background is dealt with.
BOOL CCanvasView::OnEraseBkgnd(CDC* pDC) {
  FillOutsideRect(pDC, palette().color(QPalette::Active, QPalette::Base));
  return 1;
}

// Updating the pane also reports the cursor: NoteCursor passes it to the sender and DescribeCursor
// to screen readers. Both therefore run at each update, whether or not the cursor moved.
void CCanvasView::OnUpdatePosition(CCmdUI* pCmdUI) {
  NoteCursor();
  pCmdUI->Enable();
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", m_nCursorCol, m_nCursorRow);
  if (HasSelection()) {
    // While a block exists the pane also gives its size, columns by rows.
    const CellRect r = GetSelection();
    const std::size_t n = std::strlen(text);
    // Appended within the space left, so a long text is cut and not written past the end. A cursor
    // at 12,5 with a block of 10 columns by 3 rows reads "12,5  10x3".
    std::snprintf(text + n, sizeof text - n, "  %dx%d", r.right - r.left, r.bottom - r.top);
  }
  pCmdUI->SetText(text);
  DescribeCursor();
}

void CCanvasView::DescribeCursor() {
  // What a screen reader says of the cursor: its cell, and the character and colours there.
  const CPicture* picture = GetPicture();
  QString description;
  if (picture != nullptr && picture->grid && m_nCursorCol >= 0 && m_nCursorRow >= 0 &&
      m_nCursorCol < picture->grid->width && m_nCursorRow < picture->grid->height) {
    const cell c = picture->grid->GetCell(m_nCursorCol, m_nCursorRow);
    // Columns and rows count from 0, as in the status pane. The colours are given as palette
    // numbers, foreground first: attribute 0x1E reads "in 14 on 1".
    description = tr("Column %1, row %2: %3 (%4) in %5 on %6")
                      .arg(m_nCursorCol)
                      .arg(m_nCursorRow)
                      .arg(QString::fromLatin1(CCharacterNames::Name(CellCharacter(c))))
                      .arg(CellCharacter(c))
                      .arg(CellAttribute(c) & 15)
                      .arg(CellAttribute(c) >> 4);
  }
  // The pane's updates come here again and again, so an unchanged text stops before a screen
  // reader is told. A cursor outside the picture gives an empty description.
  if (description == accessibleDescription()) return;
  setAccessibleDescription(description);
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

// There is nothing to realize, as the cells are painted with RGB values. Activation and
// WM_DOREALIZE both end here.
long CCanvasView::OnRealizePalette(QWidget*, long) { return 0; }

long CCanvasView::OnMessage(unsigned message, quintptr wParam, qintptr lParam) {
  if (message == WM_DOREALIZE)
    return OnRealizePalette(reinterpret_cast<CView*>(wParam), static_cast<long>(lParam));
  return CScrollView::OnMessage(message, wParam, lParam);
}

void CCanvasView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  CScrollView::OnActivateView(activate, activateView, deactiveView);
  if (activate) OnRealizePalette(this, 0);
}

BOOL CCanvasView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CCanvasView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CCanvasView::OnEndPrinting(CDC*, CPrintInfo*) {}

// Takes picture pixels: scrolled down by 160, a rectangle at y 200 is invalidated at y 40 of the
// window.
void CCanvasView::RepaintPixels(const QRect& picturePixels, bool erase) {
  InvalidateRect(picturePixels.translated(-GetScrollPosition()), erase);
}

// Right and bottom name the last cells included, hence the + 1: left and right both 3 cover one
// column. Passing exclusive bounds, as InvalidateCells takes them, would repaint a column and a
// row too many.
void CCanvasView::RepaintCells(int left, int top, int right, int bottom, bool erase) {
  const int cw = m_nCellWidth, ch = m_nCellHeight;
  RepaintPixels(QRect(QPoint(left * cw, top * ch), QSize((right - left + 1) * cw,
                                                         (bottom - top + 1) * ch)),
                erase);
}
