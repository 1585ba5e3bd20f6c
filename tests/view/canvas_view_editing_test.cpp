// Typing and the editing commands: what each does to the grid, the cursor and the
// modified flag, at the cursor positions where the rules change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "core/format_registry.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "model/cell_grid.h"
#include "model/screen_mode.h"
#include "support/scripted_modal_service.h"
#include "view/canvas_view.h"

namespace {

TEST_F(CanvasViewTest, TypingStoresTheCodeInTheCurrentColoursAndStepsRight) {
  Grid().currentAttribute = 0x1F;
  Place(3, 2);
  m_pView->OnChar('A', 1, 0);
  EXPECT_EQ(Grid().GetCell(3, 2), MakeCell(0x1F, 65));
  EXPECT_EQ(Cursor(), QPoint(4, 2));
  EXPECT_TRUE(m_pDoc->IsModified());

  // Only the low byte is a character; repeat count and flags do not multiply the cell.
  m_pView->OnChar(0x141, 5, 0xFFFF);
  EXPECT_EQ(Grid().GetCell(4, 2), MakeCell(0x1F, 0x41));
  EXPECT_EQ(Grid().GetCell(5, 2), kBlankCell);
  EXPECT_EQ(Cursor(), QPoint(5, 2));
}

TEST_F(CanvasViewTest, TypingAtTheLastColumnOverwritesThatCellWithoutWrapping) {
  Place(79, 4);
  for (unsigned ch : {'x', 'y', 'z'}) m_pView->OnChar(ch, 1, 0);
  EXPECT_EQ(Grid().GetCharacter(79, 4), 'z');
  EXPECT_EQ(Grid().GetCell(0, 5), kBlankCell);
  EXPECT_EQ(Cursor(), QPoint(79, 4));
}

TEST_F(CanvasViewTest, FunctionKeysTypeTheirFixedBlockCodes) {
  const struct {
    unsigned id;
    int code;
  } cases[] = {
      {ID_TYPE_F1, 0xB0}, {ID_TYPE_F2, 0xB1},  {ID_TYPE_F3, 0xB2},  {ID_TYPE_F4, 0xDB},
      {ID_TYPE_F5, 0xDB}, {ID_TYPE_F6, 0xB0},  {ID_TYPE_F7, 0xB0},  {ID_TYPE_F8, 0xB0},
      {ID_TYPE_F9, 0xB0}, {ID_TYPE_F10, 0xB0}, {ID_TYPE_F11, 0xB0}, {ID_TYPE_F12, 0xB0},
  };
  Grid().currentAttribute = 0x4E;
  for (const auto& c : cases) {
    const QPoint at = Cursor();
    Run(c.id);
    EXPECT_EQ(Grid().GetCell(at.x(), at.y()), MakeCell(0x4E, c.code)) << "command " << c.id;
    EXPECT_EQ(Cursor(), at + QPoint(1, 0));
  }
  // Alt+F1 .. Alt+F10 and Ctrl+F1 .. Ctrl+F10 have ids but no handler.
  for (unsigned id = ID_ALT_F1; id <= ID_CTRL_F10; ++id)
    EXPECT_FALSE(m_pView->HasCommandHandler(id)) << id;
}

TEST_F(CanvasViewTest, BackspaceAndDeleteCloseTheGapWithinTheRow) {
  const struct {
    unsigned id;
    int col;
    int removed;  // the column whose cell disappears, -1 for none
    int toCol;
    bool modified;
  } cases[] = {
      {ID_BACKSPACE, 5, 4, 4, true},   {ID_BACKSPACE, 0, -1, 0, false},
      {ID_BACKSPACE, 79, 78, 78, true}, {ID_BACKSPACE, 1, 0, 0, true},
      {ID_DELETE_CHAR, 5, 5, 5, true}, {ID_DELETE_CHAR, 79, -1, 79, true},
      {ID_DELETE_CHAR, 0, 0, 0, true}, {ID_DELETE_CHAR, 78, 78, 78, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << c.id << " at column " << c.col);
    FillDistinct();
    m_pDoc->SetModifiedFlag(false);
    std::vector<cell> expected = Row(6);
    if (c.removed >= 0) {
      expected.erase(expected.begin() + c.removed);
      expected.push_back(kBlankCell);
    }
    const std::vector<cell> above = Row(5), below = Row(7);
    Place(c.col, 6);
    Run(c.id);
    EXPECT_EQ(Row(6), expected);
    EXPECT_EQ(Row(5), above);
    EXPECT_EQ(Row(7), below);
    EXPECT_EQ(Cursor(), QPoint(c.toCol, 6));
    EXPECT_EQ(m_pDoc->IsModified(), c.modified);
  }
}

// Alone, the inserted row grows the picture (the shared rule is the core's and the
// connection tests'), and one undo takes it back whole.
TEST_F(CanvasViewTest, EnterGoesToTheNextRowStartAndInsertModeAddsABlankRowBelow) {
  const struct {
    bool insert;
    int row;
    int toRow;
    int blankRow;  // -1 when the grid must not change
  } cases[] = {
      {false, 10, 11, -1},  {true, 10, 11, 11},   {false, 199, 199, -1},
      {true, 199, 200, 200}, {true, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.insert ? "insert" : "overwrite") << " on row "
                                      << c.row);
    FillDistinct();
    m_pDoc->SetModifiedFlag(false);
    m_pView->m_bInsertMode = c.insert;
    Place(37, c.row);
    Run(ID_NEW_LINE);
    EXPECT_EQ(Cursor(), QPoint(0, c.toRow));
    EXPECT_EQ(m_pDoc->IsModified(), c.blankRow >= 0);
    ASSERT_EQ(Grid().height, c.blankRow < 0 ? 200 : 201);
    EXPECT_EQ(m_pView->GetTotalSize().height(), Grid().height * 16);
    for (int y = 0; y < Grid().height; ++y) {
      // Rows from the blank one down hold what stood one row higher; none is lost.
      const int source = c.blankRow < 0 || y < c.blankRow ? y : y - 1;
      for (int x = 0; x < 80; x += 13)
        ASSERT_EQ(Grid().GetCell(x, y), y == c.blankRow ? kBlankCell : DistinctCell(x, source))
            << x << "," << y;
    }
    if (c.blankRow < 0) continue;
    Run(ID_EDIT_UNDO);
    ASSERT_EQ(Grid().height, 200);
    for (int y = 0; y < 200; y += 7) EXPECT_EQ(Row(y)[5], DistinctCell(5, y)) << "undone, row " << y;
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(m_pView->GetTotalSize().height(), 200 * 16);
  }
}

// Escape lets go of a block without typing; with none it types its code as any key.
TEST_F(CanvasViewTest, EscapeDropsTheBlockAndOtherwiseTypesItsCode) {
  Place(4, 2);
  m_pView->SetSelection(1, 1, 6, 3);
  QTest::keyClick(m_pView, Qt::Key_Escape);
  EXPECT_FALSE(m_pView->HasSelection());
  EXPECT_EQ(Grid().GetCell(4, 2), kBlankCell);
  EXPECT_EQ(Cursor(), QPoint(4, 2));
  EXPECT_FALSE(m_pDoc->IsModified());
  QTest::keyClick(m_pView, Qt::Key_Escape);
  EXPECT_EQ(CellCharacter(Grid().GetCell(4, 2)), 27);
  EXPECT_EQ(Cursor(), QPoint(5, 2));
}

TEST_F(CanvasViewTest, InsertModeStartsOffAndBelongsToEachView) {
  CCanvasView* other = AddView();
  EXPECT_FALSE(m_pView->m_bInsertMode);
  Run(ID_TOGGLE_INSERT);
  EXPECT_TRUE(m_pView->m_bInsertMode);
  EXPECT_FALSE(other->m_bInsertMode);
  Run(ID_TOGGLE_INSERT);
  EXPECT_FALSE(m_pView->m_bInsertMode);
  EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(CanvasViewTest, ColourKeysStepOneNibbleAndWrap) {
  const struct {
    int from;
    unsigned id;
    int to;
  } cases[] = {
      {0xF7, ID_NEXT_BACKGROUND, 0x07}, {0x07, ID_PREV_BACKGROUND, 0xF7},
      {0x0F, ID_NEXT_FOREGROUND, 0x00}, {0x00, ID_PREV_FOREGROUND, 0x0F},
      {0x17, ID_NEXT_BACKGROUND, 0x27}, {0x17, ID_NEXT_FOREGROUND, 0x18},
      {0x1234, ID_NEXT_FOREGROUND, 0x35},  // kept as an 8-bit value
  };
  for (const auto& c : cases) {
    Grid().currentAttribute = static_cast<std::uint16_t>(c.from);
    Run(c.id);
    EXPECT_EQ(Grid().currentAttribute, c.to) << std::hex << c.from << " command " << c.id;
  }
  EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(CanvasViewTest, TwoViewsShareTheTypingColoursButNotTheCursor) {
  CCanvasView* other = AddView();
  Run(ID_NEXT_FOREGROUND);  // 7 -> 8 in the first view
  other->OnChar('Q', 1, 0);
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x08, 'Q'));
  EXPECT_EQ(other->m_nCursorCol, 1);
  EXPECT_EQ(Cursor(), QPoint(0, 0));
}

TEST_F(CanvasViewTest, TypingRepaintsTheCellInEveryViewOfThePicture) {
  CCanvasView* other = AddView();
  SetClientSize(other, 600, 400);
  QApplication::processEvents();
  CPaintLog editing(m_pView->viewport());
  CPaintLog watching(other->viewport());
  Place(3, 2);
  m_pView->OnChar('Q', 1, 0);
  QApplication::processEvents();
  const QRect typedCell(3 * 8, 2 * 16, 8, 16);
  EXPECT_TRUE(watching.painted.contains(typedCell)) << "the other window shows the new cell";
  EXPECT_FALSE(watching.painted.intersects(QRect(4 * 8, 2 * 16, 8, 16)))
      << "its own cursor did not move";
  // The editing window: the typed cell and the cursor's new cell.
  EXPECT_TRUE(editing.painted.contains(typedCell.united(typedCell.translated(8, 0))));
}

class CanvasLoadPictureTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    m_nSavedWidth = TheScreenMode().binaryWidth;
  }
  void TearDown() override {
    TheScreenMode().binaryWidth = m_nSavedWidth;
    std::remove(m_strPath.c_str());
    CanvasViewTest::TearDown();
  }
  // A binary picture of width x height cells, each 'L' in attribute 0x2E (the file
  // holds the character first).
  void WritePicture(int width, int height) {
    std::ofstream out(m_strPath, std::ios::binary);
    for (int i = 0; i < width * height; ++i) out << 'L' << '\x2E';
  }

  CScriptedModalService m_modal;
  std::string m_strPath = ::testing::TempDir() + "view_load_test.bin";
  int m_nSavedWidth = -1;
};

TEST_F(CanvasLoadPictureTest, TheOpenDialogOffersThePictureTypesAndCancelChangesNothing) {
  bool open = false;
  unsigned flags = 0;
  std::string filter, name, title;
  m_modal.QueueFileScript([&](CFileDialog& dlg) {
    open = dlg.m_bOpenFileDialog;
    title = dlg.m_strTitle;
    flags = dlg.m_nFlags;
    filter = dlg.m_strFilter;
    name = dlg.m_strFileName + dlg.m_strDefExt;
    return IDCANCEL;
  });
  Run(ID_LOAD_PICTURE);
  ASSERT_EQ(m_modal.GetShown().size(), 1u);
  EXPECT_TRUE(open);
  EXPECT_EQ(title, "Load");
  EXPECT_EQ(flags, OFN_ENABLESIZING);
  EXPECT_EQ(filter, CFormatRegistry::OpenFilter());
  EXPECT_EQ(name, "");
  EXPECT_FALSE(m_pDoc->IsModified());
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
}

TEST_F(CanvasLoadPictureTest, AFileThatCannotBeOpenedSaysSoAndLeavesTheDocumentAlone) {
  const std::string path = ::testing::TempDir() + "no/such/dir/picture.bin";
  m_modal.QueueFileAnswer(path);
  Run(ID_LOAD_PICTURE);
  // The program's own first line, then the cause, as Open names it.
  ASSERT_EQ(m_modal.MessageTexts(), std::vector<std::string>{"Cannot load file!\n" + path + " was not found."});
  const auto& box = m_modal.GetShown().back();
  EXPECT_EQ(box.caption, "Quorvel");
  EXPECT_EQ(box.type, MB_OK);
  EXPECT_FALSE(m_pDoc->IsModified());
}

// A device (or a FIFO) is no picture: the Load says so at once and changes nothing.
TEST_F(CanvasLoadPictureTest, SomethingThatIsNotARegularFileIsRefusedWithItsReason) {
  m_modal.QueueFileAnswer("/dev/null");
  Run(ID_LOAD_PICTURE);
  EXPECT_EQ(m_modal.MessageTexts(),
            std::vector<std::string>{"Cannot load file!\n/dev/null is not a regular file, so it cannot hold a picture."});
  EXPECT_FALSE(m_pDoc->IsModified());
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
}

TEST_F(CanvasLoadPictureTest, ALoadedPictureLandsInTheGridAndMarksTheDocument) {
  TheScreenMode().binaryWidth = 40;  // no width prompt
  WritePicture(40, 3);
  Place(9, 9);
  m_modal.QueueFileAnswer(m_strPath);
  Run(ID_LOAD_PICTURE);
  EXPECT_TRUE(m_modal.MessageTexts().empty());
  EXPECT_TRUE(m_pDoc->IsModified());
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x2E, 'L'));
  EXPECT_EQ(Grid().GetCell(39, 2), MakeCell(0x2E, 'L'));
  EXPECT_EQ(Grid().width, 40);  // the picture takes the file's size
  EXPECT_EQ(Grid().height, 3);
  EXPECT_EQ(Cursor(), QPoint(9, 2));  // kept inside the smaller picture
}

}  // namespace
