// The view's own part of drawing: initial update, what a paint shows (cells, inverted
// cursor, background outside the picture), printing, the position pane, thumb tracking
// and following a change of the picture's size.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/dc.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "view_renderer/canvas_renderer.h"
#include "view/canvas_view.h"

namespace {

class CanvasDrawingTest : public CanvasViewTest {
 protected:
  // Some cells with set and clear pixels in several colours.
  void Scribble() {
    const char text[] = "Quorvel#@%";
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 4; ++y) Grid().SetCellParts(x, y, 0x10 * y + x + 1, text[x]);
  }

  // What the picture pixels of area look like, with the cursor cell inverted unless it
  // is kNoCursor.
  static constexpr QPoint kNoCursor{-1, -1};
  CRenderBuffer Expected(const PixelRect& area, QPoint cursor) const {
    CPicture& p = *m_pDoc->GetPicture();
    CRenderBuffer b = CCanvasRenderer::Render(*p.grid, *p.font, *p.palette, RenderStyle{}, area);
    if (cursor != kNoCursor) b.InvertRect({cursor.x() * 8, cursor.y() * 16, cursor.x() * 8 + 8, cursor.y() * 16 + 16});
    return b;
  }

  // image pixel (ix, iy) shows picture pixel (ix + dx, iy + dy).
  static void ExpectShows(const QImage& image, const CRenderBuffer& want, int dx, int dy) {
    for (int y = want.Area().top; y < want.Area().bottom; ++y)
      for (int x = want.Area().left; x < want.Area().right; ++x)
        ASSERT_EQ(image.pixel(x - dx, y - dy) & 0xFFFFFFu, want.PixelAt(x, y))
            << "picture pixel " << x << "," << y;
  }
};

TEST_F(CanvasDrawingTest, InitialUpdateTakesCellAndScrollSizesFromThePicture) {
  EXPECT_EQ(m_pView->m_nCellWidth, 8);
  EXPECT_EQ(m_pView->m_nCellHeight, 16);
  EXPECT_EQ(m_pView->GetTotalSize(), QSize(640, 3200));
  EXPECT_EQ(m_pView->GetPageSize(), QSize(640, 400));
  EXPECT_EQ(m_pView->GetLineSize(), QSize(8, 16));
  ASSERT_EQ(m_pView->m_palette.size(), 16u);
  EXPECT_EQ(m_pView->m_palette[1], 0xAB0000u);  // colour references hold blue highest
  EXPECT_EQ(m_pView->m_palette[6], 0x0057ABu);
  EXPECT_EQ(Cursor(), QPoint(0, 0));
}

TEST_F(CanvasDrawingTest, APaintShowsTheCellsWithTheCursorCellInverted) {
  // The glyphs come from font.fnt beside the test program; without them every cell
  // would be plain background and this test would prove little.
  const CGlyphFont& font = *m_pDoc->GetPicture()->font;
  int set = 0;
  for (int r = 0; r < 16; ++r)
    for (int p = 0; p < 8; ++p) set += font.GetPixelRow('Q', r)[p] != 0;
  ASSERT_GT(set, 10);
  Scribble();
  Place(2, 1);
  ExpectShows(m_pView->RenderClient(QRect(0, 0, 96, 80)), Expected({0, 0, 96, 80}, {2, 1}),
              0, 0);

  // Scrolled, a repaint in mid-cell shows the picture pixels under it.
  m_pView->ScrollToPosition(QPoint(5, 7));
  ExpectShows(m_pView->RenderClient(QRect(3, 2, 40, 50)), Expected({8, 9, 48, 59}, {2, 1}),
              5, 7);
}

TEST_F(CanvasDrawingTest, ScreenPaintsInThirtyTwoBitsEqualTheRenderersPixels) {
  for (int y = 0; y < Grid().height; ++y)
    for (int x = 0; x < Grid().width; ++x) Grid().SetCell(x, y, static_cast<cell>((x * 40503u + y * 2654435761u) >> 7));
  Place(3, 2);
  // Large, then small, then larger again: the image kept between paints is reused and
  // grown, and what an earlier paint left in it must never show.
  const struct {
    QPoint scroll;
    QRect client;
  } paints[] = {{{0, 0}, {0, 0, 600, 400}},   {{13, 21}, {5, 3, 17, 9}},
                {{13, 21}, {0, 0, 1, 1}},     {{40, 30}, {7, 1, 593, 399}},
                {{0, 2800}, {0, 0, 600, 400}}};
  for (const auto& p : paints) {
    SCOPED_TRACE(::testing::Message() << "scroll " << p.scroll.x() << "," << p.scroll.y());
    m_pView->ScrollToPosition(p.scroll);
    const QPoint s = Scroll();
    const QRect c = p.client;
    ExpectShows(m_pView->RenderClient(c),
                Expected({c.left() + s.x(), c.top() + s.y(), c.right() + 1 + s.x(), c.bottom() + 1 + s.y()},
                         Cursor()),
                s.x(), s.y());
  }
  // And through the widget's own paint event.
  m_pView->ScrollToPosition(QPoint(0, 0));
  const QImage shown = m_pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ExpectShows(shown, Expected({0, 0, 600, 400}, Cursor()), 0, 0);
}

// Painting straight into the window's pixels keeps to what the system lets this view
// change: a window lying over part of it keeps its own pixels when the canvas repaints.
TEST_F(CanvasDrawingTest, ARepaintLeavesAWindowLyingOverTheCanvasAsItWas) {
  for (int y = 0; y < Grid().height; ++y)
    for (int x = 0; x < Grid().width; ++x) Grid().SetCell(x, y, MakeCell(0x1F, 0xDB));
  QWidget cover(m_pView->viewport()->window());
  cover.setAutoFillBackground(true);
  QPalette red = cover.palette();
  red.setColor(QPalette::Window, QColor(200, 10, 20));
  cover.setPalette(red);
  const QPoint at = m_pView->viewport()->mapTo(cover.parentWidget(), QPoint(40, 30));
  cover.setGeometry(QRect(at, QSize(100, 60)));
  cover.show();
  cover.raise();
  QCoreApplication::processEvents();
  m_pView->viewport()->repaint();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QImage shown = screen->grabWindow(m_pView->viewport()->window()->winId()).toImage();
  ASSERT_FALSE(shown.isNull());
  const QPoint inside = cover.mapTo(cover.window(), QPoint(50, 30));
  const QPoint beside = m_pView->viewport()->mapTo(m_pView->viewport()->window(), QPoint(10, 10));
  EXPECT_EQ(shown.pixel(inside) & 0xFFFFFFu, 0xC80A14u);
  // The canvas itself did repaint: a full block in bright white on blue shows white.
  EXPECT_EQ(shown.pixel(beside) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(CanvasDrawingTest, TheCursorInvertsEveryColourOfItsCell) {
  // A blank cell is light grey on black; inverted it shows black as white.
  const QImage image = m_pView->RenderClient(QRect(0, 0, 16, 16));
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(9, 1) & 0xFFFFFFu, 0x000000u);  // next cell: black background
}

TEST_F(CanvasDrawingTest, TheClientAreaBeyondThePictureShowsTheWindowColour) {
  Grid().Resize(20, 5);  // 160 x 80 pixels in the 600 x 400 client
  m_pDoc->UpdateAllViews(nullptr);
  const QImage image = m_pView->RenderClient(QRect(0, 0, 600, 400));
  const QRgb window = m_pView->palette().color(QPalette::Active, QPalette::Base).rgb();
  for (QPoint p : {QPoint(160, 0), QPoint(599, 10), QPoint(10, 80), QPoint(599, 399)})
    EXPECT_EQ(image.pixel(p), window) << p.x() << "," << p.y();
  ExpectShows(image, Expected({0, 0, 160, 80}, {0, 0}), 0, 0);
}

TEST_F(CanvasDrawingTest, APrintoutShowsThePictureFromItsTopLeftWithoutCursorOrBlock) {
  Scribble();
  Place(1, 0);
  m_pView->SetSelection(0, 0, 3, 1);
  m_pView->ScrollToPosition(QPoint(100, 300));  // a printer ignores the scroll position
  QImage page(64, 40, QImage::Format_RGB32);
  page.fill(Qt::green);
  {
    QPainter painter(&page);
    CDC dc(&painter, page.rect(), true);
    m_pView->OnDraw(&dc);
  }
  ExpectShows(page, Expected({0, 0, 64, 40}, kNoCursor), 0, 0);
}

TEST_F(CanvasDrawingTest, ThePositionPaneShowsColumnCommaRow) {
  const struct {
    QPoint cursor;
    const char* text;
  } cases[] = {{{0, 0}, "0,0"}, {{79, 24}, "79,24"}, {{5, 199}, "5,199"}};
  for (const auto& c : cases) {
    Place(c.cursor.x(), c.cursor.y());
    CCmdUI ui(ID_INDICATOR_POSITION);
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_INDICATOR_POSITION, &ui));
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_EQ(ui.GetText(), c.text);
  }
}

TEST_F(CanvasDrawingTest, DraggingTheThumbReachesTheLastRowsOfATallPicture) {
  Grid().Resize(80, 5000);  // 80000 pixels, beyond a 16-bit position
  m_pDoc->UpdateAllViews(nullptr);
  ASSERT_EQ(m_pView->GetTotalSize().height(), 80000);
  QScrollBar* bar = m_pView->verticalScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(bar->maximum());
  bar->setSliderDown(false);
  EXPECT_EQ(Scroll().y(), 80000 - 400);
  m_pView->OnLButtonDown(0, QPoint(0, 399));
  EXPECT_EQ(Cursor(), QPoint(0, 4999));
}

TEST_F(CanvasDrawingTest, TheViewFollowsAChangeOfThePictureSize) {
  Place(79, 199);
  m_pView->EnsureCursorVisible();
  // A file or a peer made the picture smaller: scroll sizes follow, the cursor stays inside.
  Grid().Resize(30, 10);
  m_pDoc->UpdateAllViews(nullptr);
  EXPECT_EQ(m_pView->GetTotalSize(), QSize(240, 160));
  EXPECT_EQ(Cursor(), QPoint(29, 9));
  EXPECT_EQ(Scroll(), QPoint(0, 0));

  // A size record followed by the cells: the cells' repaint brings the new size in.
  Grid().Resize(100, 300);
  CellRect all{0, 0, 100, 300};
  m_pDoc->InvalidateCells(all);
  EXPECT_EQ(m_pView->GetTotalSize(), QSize(800, 4800));
  Run(ID_ROW_END);
  EXPECT_EQ(Cursor(), QPoint(99, 9));
}

TEST_F(CanvasDrawingTest, APictureWithoutCellsIsDrawnAsBackgroundAndIgnoresCommands) {
  Grid().Resize(0, 0);
  m_pDoc->UpdateAllViews(nullptr);
  const QImage image = m_pView->RenderClient(QRect(0, 0, 50, 50));
  const QRgb window = m_pView->palette().color(QPalette::Active, QPalette::Base).rgb();
  EXPECT_EQ(image.pixel(20, 20), window);
  for (unsigned id : {ID_CURSOR_DOWN, ID_ROW_END, ID_LAST_ROW, ID_PAGE_DOWN, ID_BACKSPACE,
                      ID_DELETE_CHAR, ID_NEW_LINE, ID_TYPE_F1})
    Run(id);
  m_pView->OnChar('x', 1, 0);
  EXPECT_EQ(Cursor(), QPoint(0, 0));
  EXPECT_FALSE(m_pDoc->IsModified());
}

}  // namespace
