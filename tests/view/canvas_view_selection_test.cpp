// The selected block: made with Shift and the movement keys or by dragging, cleared by a
// click or a plain move; and cut, copy, paste and delete through the real clipboard of the
// offscreen platform, each one change that undo takes back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "view/ansi_clip_text.h"
#include "view/canvas_view.h"
#include "view/cell_clipboard.h"

namespace {

std::string RectText(const CellRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class SelectionTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    CanvasViewTest::TearDown();
  }
  std::string Selection() const { return m_pView->HasSelection() ? RectText(m_pView->GetSelection()) : "none"; }
  bool Enabled(unsigned id) {
    CCmdUI ui(id);
    m_pView->OnCmdMsg(id, &ui);
    return ui.IsEnabled();
  }
  void Move(QPoint to, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseMove, to, m_pView->viewport()->mapToGlobal(to), Qt::NoButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(m_pView->viewport(), &e);
  }
  void Select(int left, int top, int right, int bottom) { m_pView->SetSelection(left, top, right - 1, bottom - 1); }
};

TEST_F(SelectionTest, ShiftWithEachMovementKeyGrowsTheBlockFromTheCursor) {
  struct Case {
    const char* name;
    std::vector<unsigned> keys;
    std::string block;
  };
  const std::vector<Case> cases = {
      {"right twice and down", {ID_EXTEND_RIGHT, ID_EXTEND_RIGHT, ID_EXTEND_DOWN}, "10,5,13,7"},
      {"left and up go the other way", {ID_EXTEND_LEFT, ID_EXTEND_UP}, "9,4,11,6"},
      {"row start and end", {ID_EXTEND_ROW_START}, "0,5,11,6"},
      {"back over the anchor", {ID_EXTEND_ROW_END, ID_EXTEND_ROW_START}, "0,5,11,6"},
      {"to the last row", {ID_EXTEND_LAST_ROW}, "10,5,11,200"},
      {"to the first row", {ID_EXTEND_FIRST_ROW}, "10,0,11,6"},
      {"a page down", {ID_EXTEND_PAGE_DOWN}, "10,5,11,32"},
      {"a page up", {ID_EXTEND_PAGE_UP}, "10,0,11,6"},
      {"to the last cell", {ID_EXTEND_LAST_CELL}, "10,5,80,200"},
      {"to the first cell", {ID_EXTEND_FIRST_CELL}, "0,0,11,6"},
      {"a plain move drops it", {ID_EXTEND_RIGHT, ID_CURSOR_DOWN}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pView->ClearSelection();
    Place(10, 5);
    for (unsigned key : c.keys) Run(key);
    EXPECT_EQ(Selection(), c.block);
  }
  // The position pane gives the block's size while there is one.
  m_pView->ClearSelection();
  Place(10, 5);
  Run(ID_EXTEND_RIGHT);
  Run(ID_EXTEND_DOWN);
  CCmdUI pane(ID_INDICATOR_POSITION);
  m_pView->OnCmdMsg(ID_INDICATOR_POSITION, &pane);
  EXPECT_EQ(pane.GetText(), "11,6  2x2");
}

TEST_F(SelectionTest, DraggingSelectsAndAClickClears) {
  // Cells are 8 x 16: (20, 40) is cell (2, 2), (44, 72) is cell (5, 4).
  QTest::mousePress(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
  Move(QPoint(44, 72));
  QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(44, 72));
  EXPECT_EQ(Selection(), "2,2,6,5");
  EXPECT_EQ(Cursor(), QPoint(5, 4));
  QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(Selection(), "none");
  // A move without the button held does not select, nor does one with the button held
  // that began outside the picture window (a stale drag).
  Move(QPoint(60, 60), Qt::NoButton);
  EXPECT_EQ(Selection(), "none");
  Move(QPoint(60, 60));
  EXPECT_EQ(Selection(), "none");
}

TEST_F(SelectionTest, TheBlockIsDrawnApartFromTheCursorAndRepaintsOnlyWhatChanged) {
  Place(3, 1);
  const QImage before = m_pView->RenderClient(m_pView->GetClientRect());
  Run(ID_EXTEND_RIGHT);
  Run(ID_EXTEND_RIGHT);
  const QImage after = m_pView->RenderClient(m_pView->GetClientRect());
  // Inside the block, away from the cursor, a blank cell no longer shows its black.
  EXPECT_NE(after.pixel(3 * 8 + 4, 1 * 16 + 8), before.pixel(3 * 8 + 4, 1 * 16 + 8));
  // The cursor cell (5, 1) differs from a plain selected cell and from a plain cursor.
  const QRgb selected = after.pixel(4 * 8 + 4, 1 * 16 + 8);
  const QRgb cursor = after.pixel(5 * 8 + 4, 1 * 16 + 8);
  EXPECT_NE(selected, cursor);
  EXPECT_NE(cursor, before.pixel(3 * 8 + 4, 1 * 16 + 8));
  // Outside the block nothing changed.
  EXPECT_EQ(after.pixel(20 * 8, 10 * 16), before.pixel(20 * 8, 10 * 16));
}

// The dashed frame runs along a block's edge cells: where a drag moves it inside the
// block it had, both the old and the new frame repaint, not only the tint that changed.
TEST_F(SelectionTest, DraggingOutAndBackRepaintsBothFrames) {
  QApplication::processEvents();
  QTest::mousePress(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2 * 8 + 4, 2 * 16 + 8));
  Move(QPoint(5 * 8 + 4, 5 * 16 + 8));  // the block 2,2 .. 5,5
  QApplication::processEvents();
  const auto cell = [](int x, int y) { return QRect(x * 8, y * 16, 8, 16); };
  {
    CPaintLog log(m_pView->viewport());
    Move(QPoint(9 * 8 + 4, 9 * 16 + 8));  // out to 9,9: the old frame's right edge is inside
    QApplication::processEvents();
    EXPECT_TRUE(log.painted.contains(cell(5, 3))) << "the old frame's right edge";
    EXPECT_TRUE(log.painted.contains(cell(3, 5))) << "the old frame's bottom edge";
  }
  {
    CPaintLog log(m_pView->viewport());
    Move(QPoint(5 * 8 + 4, 5 * 16 + 8));  // back to 5,5: the new frame lies inside the old block
    QApplication::processEvents();
    EXPECT_TRUE(log.painted.contains(cell(5, 3))) << "the new frame's right edge";
    EXPECT_FALSE(log.painted.contains(cell(3, 3))) << "inside both blocks nothing changed";
  }
  QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(44, 88));
  EXPECT_EQ(Selection(), "2,2,6,6");
}

TEST_F(SelectionTest, CopyPutsThreeFormsAndPasteBringsTheCellsBack) {
  FillDistinct();
  EXPECT_FALSE(Enabled(ID_EDIT_COPY));
  Select(2, 3, 5, 5);
  EXPECT_TRUE(Enabled(ID_EDIT_COPY));
  Run(ID_EDIT_COPY);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(CellClipboard::kCellsType));
  EXPECT_TRUE(data->hasFormat(CellClipboard::kAnsiType));
  EXPECT_EQ(data->text().count(QLatin1Char('\n')), 2);
  EXPECT_TRUE(Enabled(ID_EDIT_PASTE));

  m_pDoc->SetModifiedFlag(false);
  m_pView->ClearSelection();
  Place(40, 10);
  Run(ID_EDIT_PASTE);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Grid().GetCell(40 + x, 10 + y), DistinctCell(2 + x, 3 + y)) << x << "," << y;
  EXPECT_EQ(Grid().GetCell(43, 10), DistinctCell(43, 10));
  EXPECT_TRUE(m_pDoc->IsModified());

  // Undo takes the whole paste back; redo brings it again.
  Run(ID_EDIT_UNDO);
  EXPECT_EQ(Grid().GetCell(40, 10), DistinctCell(40, 10));
  EXPECT_EQ(Grid().GetCell(42, 11), DistinctCell(42, 11));
  EXPECT_FALSE(m_pDoc->IsModified());
  Run(ID_EDIT_REDO);
  EXPECT_EQ(Grid().GetCell(42, 11), DistinctCell(4, 4));

  // At the right edge the block is cut, not wrapped.
  Place(79, 198);
  Run(ID_EDIT_PASTE);
  EXPECT_EQ(Grid().GetCell(79, 198), DistinctCell(2, 3));
  EXPECT_EQ(Grid().GetCell(79, 199), DistinctCell(2, 4));
  EXPECT_EQ(Grid().GetCell(0, 199), DistinctCell(0, 199));
}

TEST_F(SelectionTest, CutBlanksTheBlockAndDeleteBlanksWithoutCopying) {
  FillDistinct();
  Select(0, 0, 2, 1);
  Run(ID_EDIT_CUT);
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
  EXPECT_EQ(Grid().GetCell(1, 0), kBlankCell);
  EXPECT_EQ(Grid().GetCell(2, 0), DistinctCell(2, 0));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString().size(), 3u);  // two cells and a line end

  QGuiApplication::clipboard()->setText("kept");
  Select(5, 5, 7, 7);
  Run(ID_DELETE_CHAR);  // the Delete key with a block selected
  for (int y = 5; y < 7; ++y)
    for (int x = 5; x < 7; ++x) EXPECT_EQ(Grid().GetCell(x, y), kBlankCell);
  EXPECT_EQ(Grid().GetCell(7, 5), DistinctCell(7, 5)) << "the row did not close up";
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
  Run(ID_EDIT_UNDO);
  EXPECT_EQ(Grid().GetCell(6, 6), DistinctCell(6, 6));
}

TEST_F(SelectionTest, PlainTextPastesInTheCurrentColoursWithoutWrapOrPadding) {
  FillDistinct();
  Grid().currentAttribute = 0x1E;
  // Code page 437 characters from their Unicode forms; a line shorter than the others
  // leaves the picture alone beyond its end.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a\u2591\u00e9xyz\r\nb\n"));
  Place(76, 2);
  Run(ID_EDIT_PASTE);
  EXPECT_EQ(Grid().GetCell(76, 2), MakeCell(0x1E, 'a'));
  EXPECT_EQ(Grid().GetCell(77, 2), MakeCell(0x1E, 0xB0));
  EXPECT_EQ(Grid().GetCell(78, 2), MakeCell(0x1E, 0x82));
  EXPECT_EQ(Grid().GetCell(79, 2), MakeCell(0x1E, 'x'));
  EXPECT_EQ(Grid().GetCell(0, 3), DistinctCell(0, 3)) << "no wrap";
  EXPECT_EQ(Grid().GetCell(76, 3), MakeCell(0x1E, 'b'));
  EXPECT_EQ(Grid().GetCell(77, 3), DistinctCell(77, 3));
}

TEST_F(SelectionTest, SelectAllCoversThePictureAndAMalformedCellBlockFallsBackToText) {
  Run(ID_EDIT_SELECT_ALL);
  EXPECT_EQ(Selection(), "0,0,80,200");
  auto* data = new QMimeData;
  data->setData(CellClipboard::kCellsType, QByteArray("\x05\x00\x00\x00\x05\x00\x00\x00\x01", 9));
  data->setText("T");
  QGuiApplication::clipboard()->setMimeData(data);
  m_pView->ClearSelection();
  Place(0, 0);
  Run(ID_EDIT_PASTE);
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, 0)), 'T');
}

TEST(AnsiClipText, ColoursChangeOnlyWhereTheAttributeDoes) {
  CCellBlock block;
  block.width = 3;
  block.height = 1;
  // Light grey on black, then bright yellow on blue twice (PC colours 14 and 1).
  block.cells = {MakeCell(0x07, 'a'), MakeCell(0x1E, 0xB0), MakeCell(0x1E, 'c')};
  EXPECT_EQ(AnsiTextOf(block), "\x1b[0;37;40ma\x1b[0;1;33;44m\xe2\x96\x91" "c\x1b[0m\n");
}

}  // namespace
