// The canvas at 1x to 4x and in the picture's display options: the commands and the
// Ctrl+wheel, the cursor kept in view, sharp zoomed pixels on screen, mouse positions
// mapped to cells at every zoom, and blinking characters that blink.

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "core/document_core.h"
#include "doc/quorvel_doc.h"
#include "framework/dc.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view_renderer/canvas_renderer.h"
#include "view/canvas_view.h"

namespace {

class CanvasZoomTest : public CanvasViewTest {
 protected:
  // The cursor cell lies wholly inside the client area.
  ::testing::AssertionResult CursorShown() const {
    const QRect cell(m_pView->m_nCursorCol * m_pView->m_nCellWidth - Scroll().x(),
                     m_pView->m_nCursorRow * m_pView->m_nCellHeight - Scroll().y(), m_pView->m_nCellWidth,
                     m_pView->m_nCellHeight);
    if (m_pView->GetClientRect().contains(cell)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cursor cell at " << cell.x() << "," << cell.y();
  }
  void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent e(QPointF(50, 50), m_pView->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_pView->viewport(), &e);
  }
};

TEST_F(CanvasZoomTest, TheCommandsStepFromOneToFourTimesAndKeepTheCursorInView) {
  Place(70, 150);
  m_pView->EnsureCursorVisible();
  const struct {
    unsigned command;
    int zoom;
  } steps[] = {{ID_VIEW_ZOOM_IN, 2}, {ID_VIEW_ZOOM_IN, 3}, {ID_VIEW_ZOOM_IN, 4}, {ID_VIEW_ZOOM_IN, 4},
               {ID_VIEW_ZOOM_OUT, 3}, {ID_VIEW_ACTUAL_SIZE, 1}, {ID_VIEW_ZOOM_OUT, 1}};
  for (const auto& s : steps) {
    Run(s.command);
    SCOPED_TRACE(s.zoom);
    EXPECT_EQ(m_pView->GetZoom(), s.zoom);
    EXPECT_EQ(m_pView->m_nCellWidth, 8 * s.zoom);
    EXPECT_EQ(m_pView->m_nCellHeight, 16 * s.zoom);
    EXPECT_EQ(m_pView->GetTotalSize(), QSize(640 * s.zoom, 3200 * s.zoom));
    EXPECT_EQ(Cursor(), QPoint(70, 150));
    EXPECT_TRUE(CursorShown());
  }
  // Where the range allows, the cursor keeps its place in the window.
  m_pView->ScrollToPosition(QPoint(0, 150 * 16 - 200));
  Place(10, 150);
  const QPoint before(10 * 8 - Scroll().x(), 150 * 16 - Scroll().y());
  Run(ID_VIEW_ZOOM_IN);
  EXPECT_EQ(QPoint(10 * 16 - Scroll().x(), 150 * 32 - Scroll().y()), before);
}

TEST_F(CanvasZoomTest, CtrlWithTheWheelZoomsAndTheWheelAloneScrolls) {
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(m_pView->GetZoom(), 2);
  Wheel(60, Qt::ControlModifier);  // half a notch: not yet
  EXPECT_EQ(m_pView->GetZoom(), 2);
  Wheel(60, Qt::ControlModifier);
  EXPECT_EQ(m_pView->GetZoom(), 3);
  Wheel(-240, Qt::ControlModifier);
  EXPECT_EQ(m_pView->GetZoom(), 1);
  Wheel(-120, Qt::NoModifier);
  EXPECT_EQ(m_pView->GetZoom(), 1);
  EXPECT_GT(Scroll().y(), 0);
}

TEST_F(CanvasZoomTest, AZoomedPaintShowsEveryPixelAsAnExactBlock) {
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) Grid().SetCell(x, y, static_cast<cell>((x * 40503u + y * 2654435761u) >> 7));
  Place(4, 2);
  CPicture& p = *m_pDoc->GetPicture();
  CRenderBuffer one = CCanvasRenderer::Render(*p.grid, *p.font, *p.palette, RenderStyle{}, {0, 0, 600, 400});
  one.InvertRect({4 * 8, 2 * 16, 5 * 8, 3 * 16});  // the cursor
  for (int zoom = 2; zoom <= 4; ++zoom) {
    SCOPED_TRACE(zoom);
    m_pView->SetZoom(zoom);
    m_pView->ScrollToPosition(QPoint(3 * zoom + 1, 5 * zoom + 2));  // in mid-block
    const QPoint s = Scroll();
    const QImage shown = m_pView->RenderClient(QRect(0, 0, 600, 400));
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 600; ++x)
        ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, one.PixelAt((x + s.x()) / zoom, (y + s.y()) / zoom)) << x << "," << y;
  }
}

TEST_F(CanvasZoomTest, MousePositionsBecomeCellsAtEveryZoom) {
  m_pView->SetZoom(3);
  m_pView->ScrollToPosition(QPoint(100, 200));
  const struct {
    QPoint point, cell;
  } cases[] = {
      {{0, 0}, {100 / 24, 200 / 48}},
      {{23 - 100 % 24, 47 - 200 % 48}, {4, 4}},  // the last pixel of a cell
      {{24 - 100 % 24, 48 - 200 % 48}, {5, 5}},  // the first of the next
      {{-500, -500}, {0, 0}},                     // off the picture: the nearest cell
      {{100000, 100000}, {79, 199}},
  };
  const auto cellAt = [this](QPoint point) {
    const CToolPoint at = m_pView->CellAt(point);
    return QPoint(at.col, at.row);
  };
  for (const auto& c : cases) EXPECT_EQ(cellAt(c.point), c.cell) << c.point.x() << "," << c.point.y();
  // A click and a drag go through the same mapping.
  QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, {}, QPoint(24 * 2 + 1, 48 * 3 + 1));
  EXPECT_EQ(Cursor(), cellAt(QPoint(24 * 2 + 1, 48 * 3 + 1)));
}

TEST_F(CanvasZoomTest, TheCellSizeFollowsTheDisplayOptionsAtEveryZoom) {
  m_pView->SetZoom(2);
  ASSERT_TRUE(m_pDoc->Core().SetDisplayOptions(true, true, true));
  EXPECT_TRUE(m_pDoc->IsModified());
  EXPECT_EQ(m_pView->m_nCellWidth, 18);
  EXPECT_EQ(m_pView->m_nCellHeight, 44);
  EXPECT_EQ(m_pView->GetTotalSize(), QSize(80 * 18, 200 * 44));
  EXPECT_FALSE(m_pDoc->Core().SetDisplayOptions(true, true, true));  // no change, nothing done
  Run(ID_VIEW_ACTUAL_SIZE);
  EXPECT_EQ(m_pView->m_nCellWidth, 9);
  EXPECT_EQ(m_pView->m_nCellHeight, 22);
}

TEST_F(CanvasZoomTest, BlinkingCharactersComeAndGoInBlinkModeOnly) {
  Grid().SetCellParts(1, 0, 0x9F, 0xDB);  // a full block, white, blinking on blue
  Grid().SetCellParts(2, 0, 0x1F, 0xDB);  // the same, not blinking
  Place(0, 5);
  auto shown = [this](int col) { return m_pView->RenderClient(QRect(0, 0, 40, 16)).pixel(col * 8 + 3, 8) & 0xFFFFFFu; };
  const std::uint32_t white = 0xFFFFFF, blue = 0x0000AB, brightBlue = 0x5757FF;
  // iCE: bit 7 is a bright background behind a steady block.
  m_pView->OnBlinkTimer();
  EXPECT_TRUE(m_pView->IsBlinkShown());
  EXPECT_EQ(shown(1), white);
  Grid().SetCellParts(3, 0, 0x90, ' ');
  EXPECT_EQ(shown(3), brightBlue);

  ASSERT_TRUE(m_pDoc->Core().SetDisplayOptions(false, false, false));
  EXPECT_EQ(shown(1), white);
  EXPECT_EQ(shown(3), blue);  // the background is dark now
  m_pView->OnBlinkTimer();
  EXPECT_FALSE(m_pView->IsBlinkShown());
  EXPECT_EQ(shown(1), blue);  // gone
  EXPECT_EQ(shown(2), white);
  m_pView->OnBlinkTimer();
  EXPECT_EQ(shown(1), white);  // back
  m_pView->OnBlinkTimer();

  // Back to iCE in the hidden phase: shown again, and it stays.
  ASSERT_TRUE(m_pDoc->Core().SetDisplayOptions(true, false, false));
  EXPECT_TRUE(m_pView->IsBlinkShown());
  EXPECT_EQ(shown(1), white);
}

// A printout is the picture as its export shows it, whatever the window's zoom and
// blink phase: unzoomed, in its display options, blinking characters shown.
TEST_F(CanvasZoomTest, APrintoutFollowsTheDisplayOptionsButNotTheZoomOrTheBlink) {
  for (int x = 0; x < 10; ++x) Grid().SetCellParts(x, 0, 0x9E, 0xC4 + x % 3);
  ASSERT_TRUE(m_pDoc->Core().SetDisplayOptions(false, true, true));
  m_pView->SetZoom(3);
  m_pView->OnBlinkTimer();
  ASSERT_FALSE(m_pView->IsBlinkShown());
  QImage page(90, 44, QImage::Format_RGB32);
  {
    QPainter painter(&page);
    CDC dc(&painter, page.rect(), true);
    m_pView->OnDraw(&dc);
  }
  CPicture& p = *m_pDoc->GetPicture();
  const CRenderBuffer want =
      CCanvasRenderer::Render(*p.grid, *p.font, *p.palette, RenderStyle::Of(p), {0, 0, 90, 44});
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 90; ++x) ASSERT_EQ(page.pixel(x, y) & 0xFFFFFFu, want.PixelAt(x, y)) << x << "," << y;
}

}  // namespace
