// The view's part of the tools: the one mapping from a window point to a cell and its
// half, a gesture's preview painted over the picture and not in it, Alt+click, and the
// commands that choose a tool and the function keys' set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "editor/tool_list.h"
#include "core/document_core.h"
#include "doc/quorvel_doc.h"
#include "framework/view.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"

namespace {

using ToolsViewTest = CanvasViewTest;

TEST_F(ToolsViewTest, CellAtGivesTheCellAndItsHalfAtAnyScroll) {
  const struct {
    QPoint point;
    QPoint scroll;
    int col, row;
    bool lower;
  } cases[] = {
      {{0, 0}, {0, 0}, 0, 0, false},   {{7, 7}, {0, 0}, 0, 0, false},    {{7, 8}, {0, 0}, 0, 0, true},
      {{20, 40}, {0, 0}, 2, 2, true},  {{20, 40}, {24, 160}, 5, 12, true},
      {{5000, 9000}, {0, 0}, 79, 199, true},  // beyond the picture: its last cell
  };
  for (const auto& c : cases) {
    m_pView->ScrollToPosition(c.scroll);
    const CToolPoint at = m_pView->CellAt(c.point);
    EXPECT_EQ(at.col, c.col) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(at.row, c.row) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(at.lower, c.lower) << c.point.x() << "," << c.point.y();
  }
}

TEST_F(ToolsViewTest, AShapeShowsWhileDraggedAndIsMadeOnRelease) {
  Run(ID_TOOL_FIRST + 7);  // the rectangle
  const QPoint from(2 * 8 + 1, 1 * 16 + 1), to(6 * 8 + 1, 3 * 16 + 1);
  const QImage before = m_pView->RenderClient(m_pView->GetClientRect());
  QTest::mousePress(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  m_pView->OnMouseMove(MK_LBUTTON, to);
  const QImage dragging = m_pView->RenderClient(m_pView->GetClientRect());
  EXPECT_EQ(Grid().GetCell(4, 1), kBlankCell);  // not in the picture yet
  EXPECT_NE(dragging.pixel(4 * 8 + 4, 1 * 16 + 8), before.pixel(4 * 8 + 4, 1 * 16 + 8));  // but shown
  EXPECT_EQ(dragging.pixel(4 * 8 + 4, 2 * 16 + 8), before.pixel(4 * 8 + 4, 2 * 16 + 8));  // the hollow inside
  QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_EQ(CellCharacter(Grid().GetCell(4, 1)), 0xDB);
  EXPECT_EQ(Grid().GetCell(4, 2), kBlankCell);
  m_pDoc->Core().Undo();
  EXPECT_EQ(Grid().GetCell(4, 1), kBlankCell);
}

// Single and Double Box Lines: each chooses its lines (and turns the other off), chosen
// again it turns itself off; a rectangle dragged with the mouse over another's corner
// joins it, and the status bar names the lines.
TEST_F(ToolsViewTest, BoxLinesAreChosenByTheirCommandsAndJoinWhatTheMouseDrawsOver) {
  Run(ID_TOOL_FIRST + 7);  // the rectangle
  const auto drag = [this](int col0, int row0, int col1, int row1) {
    const QPoint from(col0 * 8 + 1, row0 * 16 + 1), to(col1 * 8 + 1, row1 * 16 + 1);
    QTest::mousePress(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    m_pView->OnMouseMove(MK_LBUTTON, to);
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, to);
  };
  Run(ID_TOOL_BOX_SINGLE);
  EXPECT_EQ(m_pView->Editor().StatusText().substr(0, 29), "Rectangle: outline, single bo");
  drag(0, 0, 3, 2);
  Run(ID_TOOL_BOX_DOUBLE);
  drag(3, 1, 6, 3);
  const auto at = [this](int col, int row) { return CellCharacter(Grid().GetCell(col, row)); };
  EXPECT_EQ(at(0, 0), 0xDA);  // ┌
  EXPECT_EQ(at(3, 1), 0xCC);  // ╠: the double corner on the single side, which takes its weight
  EXPECT_EQ(at(3, 2), 0xB6);  // ╢: the single bottom meeting the double side
  EXPECT_EQ(at(6, 3), 0xBC);  // ╝
  Run(ID_TOOL_BOX_DOUBLE);  // off again: the current character
  EXPECT_EQ(m_pView->Editor().boxLines, CBoxJoiner::kNone);
  drag(10, 0, 12, 1);
  EXPECT_EQ(at(10, 0), m_pView->Editor().Character());
}

// A press that comes soon enough after a click on the same spot reaches the window as a
// double-click: it is a press like any other.
void DoubleClickPress(QWidget* viewport, QPoint at) {
  QMouseEvent e(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

void DragTo(QWidget* viewport, QPoint at) {
  QMouseEvent e(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

TEST_F(ToolsViewTest, APressRightAfterAClickDrawsAWholeStroke) {
  Run(ID_TOOL_FIRST + 1);  // the pencil
  const auto at = [](int col) { return QPoint(col * 8 + 3, 2 * 16 + 5); };
  QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, at(3));
  DoubleClickPress(m_pView->viewport(), at(3));
  for (int col = 4; col < 3 + 15; ++col) DragTo(m_pView->viewport(), at(col));
  QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, at(3 + 14));
  int drawn = 0;
  for (int x = 0; x < Grid().width; ++x) drawn += Grid().GetCell(x, 2) != kBlankCell ? 1 : 0;
  EXPECT_EQ(drawn, 15);
}

TEST_F(ToolsViewTest, ADoubleClickStartsAGestureWithEveryTool) {
  for (int i = 0; i < static_cast<int>(CToolList::Tools().size()); ++i) {
    Run(ID_TOOL_FIRST + static_cast<unsigned>(i));
    DoubleClickPress(m_pView->viewport(), QPoint(40 + 3, 48 + 5));
    EXPECT_TRUE(m_pView->Editor().IsPressed()) << CToolList::Tools()[static_cast<std::size_t>(i)].name;
    QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40 + 3, 48 + 5));
    EXPECT_FALSE(m_pView->Editor().IsPressed());
  }
}

TEST_F(ToolsViewTest, AltClickTakesTheCellsCharacterAndColoursWithAnyTool) {
  Run(ID_TOOL_FIRST + 1);  // the pencil
  Grid().SetCell(5, 2, MakeCell(0x4E, 'q'));
  QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(5 * 8 + 2, 2 * 16 + 2));
  EXPECT_EQ(Grid().currentAttribute, 0x4E);
  EXPECT_EQ(m_pView->Editor().Character(), 'q');
  EXPECT_FALSE(m_pDoc->Core().CanUndo());  // nothing was drawn
}

TEST_F(ToolsViewTest, TheFunctionKeysTypeTheChosenSet) {
  Place(0, 0);
  Run(ID_TYPE_F2);
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, 0)), 0xB1);
  Run(ID_NEXT_FKEY_SET);
  Run(ID_TYPE_F2);
  EXPECT_EQ(CellCharacter(Grid().GetCell(1, 0)), 0xDF);
}

TEST_F(ToolsViewTest, BlockCommandsWorkOnTheSelectionAsOneStepEach) {
  Grid().SetCell(0, 0, MakeCell(7, '('));
  Grid().SetCell(1, 0, MakeCell(7, 'a'));
  m_pView->SetSelection(0, 0, 1, 0);
  Run(ID_BLOCK_FLIP_HORIZONTAL);
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, 0)), 'a');
  EXPECT_EQ(CellCharacter(Grid().GetCell(1, 0)), ')');
  Run(ID_BLOCK_MOVE_RIGHT);
  EXPECT_EQ(CellCharacter(Grid().GetCell(2, 0)), ')');
  EXPECT_EQ(m_pView->GetSelection().left, 1);
  m_pDoc->Core().Undo();
  m_pDoc->Core().Undo();
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, 0)), '(');
}

}  // namespace
