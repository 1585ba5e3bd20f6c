// Which command every key of tables 132 and 128 reaches, with a picture open and
// without, and a few keys pressed in the real windows.

#include <QApplication>
#include <QtTest/QTest>

#include "app_ids/resource_ids.h"
#include "app/resources.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "framework/key_dispatcher.h"
#include "model/cell_grid.h"
#include "model/picture.h"

namespace {

using K = QKeyCombination;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;

// A key bound in the main table alone has the same command in both fields, and one bound in the
// canvas table alone has 0 outside. F6 is bound in both, to different commands, so its fields
// differ and neither is 0.
struct KeyCase {
  QKeyCombination key;
  unsigned inPicture;  // command reached in a canvas window
  unsigned outside;    // command reached with no picture open (0: none)
};

// Written out apart from the resources, so that a changed binding shows up as a difference. A key
// may stand here once only: the test compares the number of entries with the sizes of the tables,
// and a repeated key could hide a binding that is missing from the list.
std::vector<KeyCase> ExpectedKeys() {
  std::vector<KeyCase> v = {
      {K(Qt::Key_Up), ID_CURSOR_UP, 0},
      {K(Qt::Key_Down), ID_CURSOR_DOWN, 0},
      {K(Qt::Key_Left), ID_CURSOR_LEFT, 0},
      {K(Qt::Key_Right), ID_CURSOR_RIGHT, 0},
      {K(Qt::Key_Home), ID_ROW_START, 0},
      {K(Qt::Key_End), ID_ROW_END, 0},
      {K(kCtrl, Qt::Key_PageDown), ID_LAST_ROW, 0},
      {K(kCtrl, Qt::Key_PageUp), ID_FIRST_ROW, 0},
      {K(kCtrl, Qt::Key_Home), ID_FIRST_CELL, 0},
      {K(kCtrl, Qt::Key_End), ID_LAST_CELL, 0},
      {K(Qt::Key_PageDown), 104, 0},
      {K(Qt::Key_PageUp), 105, 0},
      {K(Qt::Key_Backspace), 0x800F, 0},
      {K(Qt::Key_Delete), 0x8010, 0},
      {K(Qt::Key_Return), 0x8032, 0},
      {K(Qt::Key_Enter), 0x8032, 0},
      {K(Qt::Key_Insert), 0x8033, 0},
      {K(kCtrl, Qt::Key_Right), 0x8034, 0},
      {K(kCtrl, Qt::Key_Left), 0x8035, 0},
      {K(kCtrl, Qt::Key_Up), 0x8036, 0},
      {K(kCtrl, Qt::Key_Down), 0x8037, 0},
      {K(kCtrl, Qt::Key_L), 0x8031, 0},
      {K(kCtrl, Qt::Key_N), 57600, 57600},
      {K(kCtrl, Qt::Key_O), 57601, 57601},
      {K(kCtrl, Qt::Key_S), 57603, 57603},
      {K(kCtrl, Qt::Key_P), 57607, 57607},
      {K(kCtrl, Qt::Key_Z), 57643, 57643},
      {K(kCtrl, Qt::Key_X), 57635, 57635},
      {K(kCtrl, Qt::Key_C), 57634, 57634},
      {K(kCtrl, Qt::Key_V), 57637, 57637},
      {K(kAlt, Qt::Key_Backspace), 57643, 57643},
      {K(kShift, Qt::Key_Delete), 57635, 57635},
      {K(kCtrl, Qt::Key_Insert), 57634, 57634},
      {K(kShift, Qt::Key_Insert), 57637, 57637},
      {K(Qt::Key_F6), 0x8016, 57680},  // the canvas table wins
      {K(kShift, Qt::Key_F6), 57681, 57681},
      {K(kCtrl | kShift, Qt::Key_Z), ID_EDIT_REDO, ID_EDIT_REDO},
      {K(kCtrl | kShift, Qt::Key_A), ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL},
      // The desktop's keys for Save As, Close and Quit, where the control codes leave room.
      {K(kCtrl | kShift, Qt::Key_S), ID_FILE_SAVE_AS, ID_FILE_SAVE_AS},
      {K(kCtrl | kShift, Qt::Key_W), ID_FILE_CLOSE, ID_FILE_CLOSE},
      {K(kCtrl | kShift, Qt::Key_Q), ID_APP_EXIT, ID_APP_EXIT},
      {K(kShift, Qt::Key_Up), ID_EXTEND_UP, 0},
      {K(kShift, Qt::Key_Down), ID_EXTEND_DOWN, 0},
      {K(kShift, Qt::Key_Left), ID_EXTEND_LEFT, 0},
      {K(kShift, Qt::Key_Right), ID_EXTEND_RIGHT, 0},
      {K(kShift, Qt::Key_Home), ID_EXTEND_ROW_START, 0},
      {K(kShift, Qt::Key_End), ID_EXTEND_ROW_END, 0},
      {K(kCtrl | kShift, Qt::Key_PageDown), ID_EXTEND_LAST_ROW, 0},
      {K(kCtrl | kShift, Qt::Key_PageUp), ID_EXTEND_FIRST_ROW, 0},
      {K(kShift, Qt::Key_PageDown), ID_EXTEND_PAGE_DOWN, 0},
      {K(kShift, Qt::Key_PageUp), ID_EXTEND_PAGE_UP, 0},
      {K(kCtrl | kShift, Qt::Key_Home), ID_EXTEND_FIRST_CELL, 0},
      {K(kCtrl | kShift, Qt::Key_End), ID_EXTEND_LAST_CELL, 0},
      {K(kCtrl, Qt::Key_Plus), ID_VIEW_ZOOM_IN, 0},
      {K(kCtrl | kShift, Qt::Key_Plus), ID_VIEW_ZOOM_IN, 0},
      {K(kCtrl, Qt::Key_Equal), ID_VIEW_ZOOM_IN, 0},
      {K(kCtrl, Qt::Key_Minus), ID_VIEW_ZOOM_OUT, 0},
      {K(kCtrl, Qt::Key_0), ID_VIEW_ACTUAL_SIZE, 0},
      {K(kCtrl, Qt::Key_Apostrophe), ID_VIEW_GRID, 0},
  };
  // F1 gives 0x8011 and F12 gives 0x801C. F6, at i = 5, is left out because it is listed above
  // with the 0x8016 this sum would give, but also with a command of its own outside a picture.
  for (int i = 0; i < 12; ++i) {
    if (i != 5) v.push_back({K(Qt::Key(Qt::Key_F1 + i)), 0x8011u + i, 0});
  }
  // Ten keys each, to F10: Alt runs from 0x801D to 0x8026 and Ctrl from 0x8027 to 0x8030, just
  // below the 0x8031 of Ctrl+L.
  for (int i = 0; i < 10; ++i) {
    v.push_back({K(kAlt, Qt::Key(Qt::Key_F1 + i)), 0x801Du + i, 0});
    v.push_back({K(kCtrl, Qt::Key(Qt::Key_F1 + i)), 0x8027u + i, 0});
  }
  // The tools in the tool list's order, their options and the block operations.
  const char toolKeys[] = "MPCTBDLREFI";
  // A capital letter's character code is also its Qt key value, so the cast is enough. The place
  // in the string is the offset of the command: M is ID_TOOL_FIRST and I, the last, is
  // ID_TOOL_FIRST + 10. With the other Ctrl+Shift letters listed in this function, U alone is left
  // unbound.
  for (int i = 0; toolKeys[i] != 0; ++i)
    v.push_back({K(kCtrl | kShift, Qt::Key(toolKeys[i])), ID_TOOL_FIRST + i, 0});
  const std::vector<KeyCase> more = {
      {K(kCtrl | kShift, Qt::Key_G), ID_TOOL_FILLED, 0},
      {K(kCtrl | kShift, Qt::Key_X), ID_TOOL_PIXELS, 0},
      {K(kCtrl | kShift, Qt::Key_K), ID_TOOL_COLOURS_ONLY, 0},
      {K(kCtrl | kShift, Qt::Key_O), ID_TOOL_BOX_SINGLE, 0},
      {K(kCtrl | kShift, Qt::Key_N), ID_NEXT_FKEY_SET, 0},
      {K(kCtrl | kShift, Qt::Key_V), ID_EDIT_PASTE_TRANSPARENT, 0},
      {K(kCtrl | kShift, Qt::Key_H), ID_BLOCK_FLIP_HORIZONTAL, 0},
      {K(kCtrl | kShift, Qt::Key_J), ID_BLOCK_FLIP_VERTICAL, 0},
      {K(kCtrl | kShift, Qt::Key_Y), ID_BLOCK_FILL, 0},
      {K(kAlt, Qt::Key_Up), ID_BLOCK_MOVE_UP, 0},
      {K(kAlt, Qt::Key_Down), ID_BLOCK_MOVE_DOWN, 0},
      {K(kAlt, Qt::Key_Left), ID_BLOCK_MOVE_LEFT, 0},
      {K(kAlt, Qt::Key_Right), ID_BLOCK_MOVE_RIGHT, 0},
      {K(kAlt, Qt::Key_S), ID_SWAP_COLOURS, 0},
  };
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// Fills a resource table and nothing more, so the routing is tested without starting the editor or
// opening a window.
class KeyTables : public ::testing::Test {
 protected:
  KeyTables() { LoadQuorvelResources(res); }
  CResourceTable res;
};

TEST_F(KeyTables, EveryBoundKeyReachesItsCommandWithAndWithoutAPicture) {
  const AcceleratorTableDef* canvas = res.GetAccelerators(132);
  const AcceleratorTableDef* main = res.GetAccelerators(128);
  // Both tables are read through these pointers below, so a missing one ends the test here.
  ASSERT_TRUE(canvas && main);
  const std::vector<KeyCase> cases = ExpectedKeys();
  for (const KeyCase& c : cases) {
    // The text is left empty, as a binding has to be found from the key alone. With both tables
    // given, the canvas one is asked first: F6 has to come out as 0x8016 and not as 57680.
    const KeyRoute inPicture = CKeyDispatcher::Route(c.key, {}, canvas, main);
    EXPECT_EQ(inPicture, (KeyRoute{KeyRoute::command, c.inPicture}))
        << QKeySequence(c.key).toString().toStdString();
    // The main table alone stands for having no picture open; a key it does not bind gives 0.
    EXPECT_EQ(CKeyDispatcher::Lookup(main, c.key), c.outside)
        << QKeySequence(c.key).toString().toStdString();
  }
  // And no binding in either table is missing from the list above.
  EXPECT_EQ(canvas->size() + main->size(), cases.size() + 1);  // F6 is in both
}

TEST_F(KeyTables, UnboundKeysBecomeCharactersOnlyInAPicture) {
  const AcceleratorTableDef* canvas = res.GetAccelerators(132);
  const AcceleratorTableDef* main = res.GetAccelerators(128);
  // No text comes with this key, so the code is made from the letter: A is the first, which gives
  // 1. Ctrl+Shift+A is bound to Select All, so the modifiers have to match exactly for this one to
  // count as unbound.
  EXPECT_EQ(CKeyDispatcher::Route(K(kCtrl, Qt::Key_A), {}, canvas, main),
            (KeyRoute{KeyRoute::character, 1}));
  // Return alone is a command, but with Shift it is not bound and its text goes through as
  // character 13.
  EXPECT_EQ(CKeyDispatcher::Route(K(kShift, Qt::Key_Return), "\r", canvas, main),
            (KeyRoute{KeyRoute::character, 13}));
  EXPECT_EQ(CKeyDispatcher::Route(K(Qt::Key_Tab), "\t", canvas, main), (KeyRoute{KeyRoute::character, 9}));
  EXPECT_EQ(CKeyDispatcher::Lookup(main, K(kCtrl, Qt::Key_A)), 0u);
}

TEST_F(AppTest, KeysPressedInThePictureWindowMoveTypeAndCommand) {
  ASSERT_TRUE(Start());
  CCanvasView* view = View();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(view->m_nCursorCol, 1);
  QTest::keyClick(view, Qt::Key_A, Qt::NoModifier);  // 'a'
  QTest::keyClick(view, Qt::Key_F4);                 // full block
  QTest::keyClick(view, Qt::Key_Tab);                // a tab is a character here
  QTest::keyClick(view, Qt::Key_A, kCtrl);           // control code 1
  // Cells are asked for by column, then row. The reference is used again after undo and redo, so
  // the test counts on both working on this same grid and not putting another in its place.
  const CCellGrid& grid = *Doc()->GetPicture()->grid;
  EXPECT_EQ(CellCharacter(grid.GetCell(1, 0)), 'a');
  EXPECT_EQ(CellCharacter(grid.GetCell(2, 0)), 0xDB);
  EXPECT_EQ(CellCharacter(grid.GetCell(3, 0)), 9);
  EXPECT_EQ(CellCharacter(grid.GetCell(4, 0)), 1);
  // One step for Right and one for each of the four characters, the tab included.
  EXPECT_EQ(view->m_nCursorCol, 5);
  EXPECT_TRUE(Doc()->IsModified());
  // Undo takes back at least the last character (typing in a row may be one step), and
  // redo puts it back.
  QTest::keyClick(view, Qt::Key_Z, kCtrl);
  // The whole cell is compared, colours too, where the checks above look at the character alone.
  EXPECT_EQ(grid.GetCell(4, 0), kBlankCell);
  QTest::keyClick(view, Qt::Key_Z, kCtrl | kShift);
  EXPECT_EQ(CellCharacter(grid.GetCell(4, 0)), 1);

  QTest::keyClick(view, Qt::Key_N, kCtrl);
  QApplication::processEvents();
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(ShownTitle(Active()), "Ansi2");
}

TEST_F(AppTest, AClickPutsTheCursorOnTheCellUnderThePointer) {
  ASSERT_TRUE(Start());
  // With cells of 8 by 16 pixels and nothing scrolled, 20 / 8 and 40 / 16 both give 2.5, the
  // middle of column 2 and row 2 counted from 0.
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
  EXPECT_EQ(View()->m_nCursorCol, 2);
  EXPECT_EQ(View()->m_nCursorRow, 2);
  // The status bar is read after an idle pass, and shows the position counted from 0 like the
  // cursor fields.
  Idle();
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(1), "2,2");
}

TEST_F(AppTest, WithoutAPictureOnlyTheMainTableApplies) {
  ASSERT_TRUE(Start());
  Command(ID_FILE_CLOSE);
  ASSERT_TRUE(Children().empty());
  EXPECT_EQ(Main()->GetMenuResource(), 128u);
  // Sent to the main window, as no view is left to take the key.
  QTest::keyClick(Main(), Qt::Key_N, kCtrl);
  QApplication::processEvents();
  ASSERT_EQ(Children().size(), 1u);
  // The number goes on from the closed Ansi1 and is not used again, though this is the only
  // window.
  EXPECT_EQ(ShownTitle(Active()), "Ansi2");
}

}  // namespace
