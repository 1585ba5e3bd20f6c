// View > Undo History: the active picture's steps by name, where the picture stands, and
// a click on a step taking the picture there as that many undos or redos would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/undo_history_panel.h"

namespace {

// Plays the user at the undo list and compares what it shows with the picture itself. Row n stands
// for the picture after n steps, row 0 being "Start", so a copy of the cells taken after each step
// can be checked against the row clicked. The panel is read after Idle, which lets it catch up
// with the picture.
class UndoHistoryPanelTest : public AppTest {
 protected:
  QListWidget* List() const { return Main()->GetUndoHistoryPanel()->List(); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < List()->count(); ++i) rows.push_back(List()->item(i)->text().toStdString());
    return rows;
  }
  // The picture's place is the row in bold, not the list's own selection; -1 when no row is bold.
  int Current() const {
    for (int i = 0; i < List()->count(); ++i)
      if (List()->item(i)->font().bold()) return i;
    return -1;
  }
  void ClickRow(int row) {
    QListWidgetItem* item = List()->item(row);
    ASSERT_NE(item, nullptr);
    // visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and
    // not to the list.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, List()->visualItemRect(item).center());
    Idle();
  }
  std::vector<cell> Cells() const {
    const CCellGrid& grid = *Doc()->GetPicture()->grid;
    std::vector<cell> cells;
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) cells.push_back(grid.GetCell(x, y));
    return cells;
  }
};

TEST_F(UndoHistoryPanelTest, TheStepsAreListedByNameAndAClickGoesBackOrForwardToOne) {
  ASSERT_TRUE(Start());
  Main()->show();
  Command(ID_VIEW_UNDO_HISTORY);
  ASSERT_TRUE(Main()->GetUndoHistoryDock()->isVisible());
  Idle();
  EXPECT_EQ(Rows(), std::vector<std::string>{"Start"});

  // Four steps, and the picture after each number of them.
  std::vector<std::vector<cell>> after = {Cells()};
  // Two keys in a row make one step, "Typing".
  QTest::keyClicks(View(), "ab");
  after.push_back(Cells());
  // Selects just the two typed cells, so the flip has something to change.
  View()->SetSelection(0, 0, 1, 0);
  Command(ID_BLOCK_FLIP_HORIZONTAL);
  after.push_back(Cells());
  Command(ID_BLOCK_FILL);
  after.push_back(Cells());
  Command(ID_EDIT_CUT);
  after.push_back(Cells());
  Idle();
  const std::vector<std::string> rows = {"Start", "Typing", "Flip Horizontally", "Fill Block", "Cut"};
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Current(), 4);

  // From row 4 this goes back three, forward two, back three, forward four and back two, so both
  // ends and moves of several steps are covered.
  for (int row : {1, 3, 0, 4, 2}) {
    ClickRow(row);
    EXPECT_EQ(Cells(), after[static_cast<std::size_t>(row)]) << "row " << row;
    EXPECT_EQ(Rows(), rows) << "row " << row;
    EXPECT_EQ(Current(), row);
    EXPECT_EQ(Main()->focusWidget(), View()) << "the picture keeps the keys";
  }
  // A step made there drops those that were ahead.
  QTest::keyClicks(View(), "z");
  Idle();
  // The last click left the picture at row 2; "Fill Block" and "Cut" lay ahead and give way to the
  // new step.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Start", "Typing", "Flip Horizontally", "Typing"}));
  EXPECT_EQ(Current(), 3);
}

TEST_F(UndoHistoryPanelTest, ItFollowsTheActivePictureAndWhatWasDoneWhileItWasHidden) {
  ASSERT_TRUE(Start());
  Command(ID_VIEW_UNDO_HISTORY);
  QTest::keyClicks(View(), "x");
  CChildFrame* first = Active();
  Command(ID_FILE_NEW);
  Idle();
  EXPECT_EQ(Rows(), std::vector<std::string>{"Start"});
  Main()->MDIActivate(first);
  Idle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Start", "Typing"}));
  // The command switches the panel on and off: this one hides it, so the cut happens unseen, and
  // the next one shows it again.
  Command(ID_VIEW_UNDO_HISTORY);
  View()->SetSelection(0, 0, 0, 0);
  Command(ID_EDIT_CUT);
  Idle();
  Command(ID_VIEW_UNDO_HISTORY);
  Idle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Start", "Typing", "Cut"}));
}

}  // namespace
