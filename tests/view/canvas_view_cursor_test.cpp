// Cursor movement and scrolling: arrow edges, jumps, page steps sized from the window,
// clicks, and bringing the cursor back into view.

#include <gtest/gtest.h>

#include <QScrollBar>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"

namespace {

struct StepCase {
  QPoint from;
  unsigned id;
  QPoint to;
};

TEST_F(CanvasViewTest, ArrowsMoveOneCellAndStopAtTheEdgesWithoutScrolling) {
  const StepCase cases[] = {
      {{0, 0}, ID_CURSOR_UP, {0, 0}},        {{0, 0}, ID_CURSOR_LEFT, {0, 0}},
      {{79, 199}, ID_CURSOR_DOWN, {79, 199}}, {{79, 199}, ID_CURSOR_RIGHT, {79, 199}},
      {{5, 5}, ID_CURSOR_UP, {5, 4}},         {{5, 5}, ID_CURSOR_DOWN, {5, 6}},
      {{5, 5}, ID_CURSOR_LEFT, {4, 5}},       {{5, 5}, ID_CURSOR_RIGHT, {6, 5}},
      {{79, 0}, ID_CURSOR_RIGHT, {79, 0}},    {{0, 199}, ID_CURSOR_DOWN, {0, 199}},
  };
  for (const StepCase& c : cases) {
    Place(c.from.x(), c.from.y());
    m_pView->EnsureCursorVisible();
    const QPoint scroll = Scroll();
    Run(c.id);
    EXPECT_EQ(Cursor(), c.to) << "command " << c.id << " from " << c.from.x() << ","
                              << c.from.y();
    if (c.to == c.from) {
      EXPECT_EQ(Scroll(), scroll) << "command " << c.id;
    }
  }
  EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(CanvasViewTest, JumpsSettleOnTheRowAndPictureEdges) {
  const StepCase cases[] = {
      {{5, 7}, ID_ROW_START, {0, 7}},  {{0, 7}, ID_ROW_START, {0, 7}},
      {{5, 7}, ID_ROW_END, {79, 7}},   {{5, 7}, ID_FIRST_ROW, {5, 0}},
      {{5, 7}, ID_LAST_ROW, {5, 199}}, {{5, 199}, ID_LAST_ROW, {5, 199}},
      {{5, 7}, ID_FIRST_CELL, {0, 0}}, {{5, 7}, ID_LAST_CELL, {79, 199}},
  };
  for (const StepCase& c : cases) {
    Place(c.from.x(), c.from.y());
    Run(c.id);
    EXPECT_EQ(Cursor(), c.to) << "command " << c.id;
  }
  // The last cell is brought into view: a 600 x 400 client shows columns 5 .. 79 and
  // rows 175 .. 199.
  EXPECT_EQ(Scroll(), QPoint(640 - 600, 3200 - 400));
  Run(ID_FIRST_CELL);
  EXPECT_EQ(Scroll(), QPoint(0, 0));
  EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(CanvasViewTest, APageIsTheClientHeightInCellsPlusOne) {
  const struct {
    int clientHeight, rows;
  } cases[] = {{400, 26}, {415, 26}, {416, 27}, {10, 1}};
  for (const auto& c : cases) {
    SetClientSize(600, c.clientHeight);
    EXPECT_EQ(m_pView->GetPageRows(), c.rows) << c.clientHeight;
  }
}

TEST_F(CanvasViewTest, PageStepsMoveThePageWithTheCursorOrSettleOnTheEdge) {
  // Client height 400: P = 26, one page is 416 pixels; the scroll range ends at 2800.
  const struct {
    int fromRow, fromScroll;
    unsigned id;
    int toRow, toScroll;
  } cases[] = {
      {0, 0, ID_PAGE_DOWN, 26, 416},
      {172, 2368, ID_PAGE_DOWN, 198, 2784},
      {173, 2384, ID_PAGE_DOWN, 199, 2800},  // 173 = 200 - 26 - 1: straight to the last row
      {199, 2800, ID_PAGE_DOWN, 199, 2800},
      {26, 416, ID_PAGE_UP, 0, 0},           // not above P: straight to row 0
      {27, 432, ID_PAGE_UP, 1, 16},
      {27, 100, ID_PAGE_UP, 1, 0},  // the page move stops at the top; row 1 shows there
      {0, 0, ID_PAGE_UP, 0, 0},
  };
  for (const auto& c : cases) {
    Place(7, c.fromRow);
    m_pView->ScrollToPosition(QPoint(0, c.fromScroll));
    ASSERT_EQ(Scroll().y(), c.fromScroll);
    Run(c.id);
    EXPECT_EQ(Cursor(), QPoint(7, c.toRow)) << "from row " << c.fromRow;
    EXPECT_EQ(Scroll().y(), c.toScroll) << "from row " << c.fromRow;
  }
}

TEST_F(CanvasViewTest, AClickPutsTheCursorOnTheCellUnderThePoint) {
  SetClientSize(400, 300);
  const struct {
    QPoint scroll, point, cell;
  } cases[] = {
      {{0, 0}, {20, 40}, {2, 2}},
      {{80, 160}, {20, 40}, {12, 12}},
      {{0, 0}, {0, 0}, {0, 0}},
      {{240, 2900}, {399, 299}, {79, 199}},
  };
  for (const auto& c : cases) {
    m_pView->ScrollToPosition(c.scroll);
    ASSERT_EQ(Scroll(), c.scroll);
    m_pView->OnLButtonDown(0, c.point);
    EXPECT_EQ(Cursor(), c.cell);
    EXPECT_EQ(Scroll(), c.scroll);  // the cell was wholly in view already
  }
}

TEST_F(CanvasViewTest, AClickOnACellCutByTheCornerScrollsTheWholeCellIntoView) {
  SetClientSize(403, 303);  // column 50 shows 3 of its 8 pixels, row 18 15 of its 16
  m_pView->OnLButtonDown(0, QPoint(401, 301));
  EXPECT_EQ(Cursor(), QPoint(50, 18));
  EXPECT_EQ(Scroll(), QPoint(408 - 403, 304 - 303));
}

TEST_F(CanvasViewTest, AClickBeyondThePictureTakesTheNearestCell) {
  Grid().Resize(40, 10);  // 320 x 160 pixels in a 600 x 400 client
  m_pDoc->UpdateAllViews(nullptr);
  const struct {
    QPoint point, cell;
  } cases[] = {{{500, 100}, {39, 6}}, {{100, 300}, {12, 9}}, {{599, 399}, {39, 9}}};
  for (const auto& c : cases) {
    m_pView->OnLButtonDown(0, c.point);
    EXPECT_EQ(Cursor(), c.cell);
  }
}

TEST_F(CanvasViewTest, MovingBringsACursorScrolledOutOfSightBackIntoView) {
  Place(5, 5);
  m_pView->ScrollToPosition(QPoint(0, 2000));  // as with the scroll bar
  Run(ID_CURSOR_RIGHT);
  EXPECT_EQ(Cursor(), QPoint(6, 5));
  EXPECT_EQ(Scroll().y(), 5 * 16);  // just far enough: row 5 at the top

  Place(0, 5);
  m_pView->ScrollToPosition(QPoint(0, 2000));
  Run(ID_CURSOR_LEFT);  // at its edge: nothing at all, the view stays where it is
  EXPECT_EQ(Scroll().y(), 2000);

  Place(70, 0);
  SetClientSize(300, 400);
  m_pView->ScrollToPosition(QPoint(0, 0));
  Run(ID_CURSOR_DOWN);  // column 70 lies right of the window: scroll so its right edge shows
  EXPECT_EQ(Scroll(), QPoint(71 * 8 - 300, 0));
}

TEST_F(CanvasViewTest, MovementNeverChangesThePictureOrTheDocument) {
  FillDistinct();
  const std::vector<cell> row = Row(3);
  for (unsigned id : {ID_CURSOR_DOWN, ID_CURSOR_RIGHT, ID_ROW_END, ID_ROW_START, ID_LAST_ROW,
                      ID_FIRST_ROW, ID_PAGE_DOWN, ID_PAGE_UP})
    Run(id);
  m_pView->OnLButtonDown(0, QPoint(30, 30));
  EXPECT_EQ(Row(3), row);
  EXPECT_FALSE(m_pDoc->IsModified());
}

}  // namespace
