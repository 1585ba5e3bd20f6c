// Each edit of the canvas is one step of undo: taken back whole by one undo, brought back
// whole by one redo, with the modified flag following the saved state.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cstring>
#include <functional>
#include <string>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "editor/tool_list.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"

namespace {

// Runs edits through the view's commands, key handler and mouse, then judges the undo history by
// comparing whole grids, single cells or step names. The first test gives each edit a new
// document, the second lets one history grow case by case, and the third shows what splits typing
// into steps. Cursor, selection, insert mode and clipboard carry over from one edit to the next
// unless a test resets them. Where the passing of time must not decide what is one step, the
// history's clock is pinned to zero.
class CanvasUndoTest : public CanvasViewTest {
 protected:
  // Joins the rows from top to bottom into one vector, so a single comparison also catches a
  // change far from the place edited.
  std::vector<cell> All() const {
    std::vector<cell> all;
    for (int y = 0; y < Grid().height; ++y)
      for (cell c : Row(y)) all.push_back(c);
    return all;
  }
};

TEST_F(CanvasUndoTest, EachEditIsOneStepThatUndoTakesBackAndRedoBringsBack) {
  struct Case {
    const char* name;
    std::function<void()> edit;
  };
  const std::vector<Case> cases = {
      {"a typed character", [this] { m_pView->OnChar('x', 1, 0); }},
      {"a run of typing in one row", [this] { for (char c : {'a', 'b', 'c'}) m_pView->OnChar(c, 1, 0); }},
      {"a block key", [this] { Run(ID_TYPE_F4); }},
      {"Backspace closing the row", [this] { Run(ID_BACKSPACE); }},
      {"Delete closing the row", [this] { Run(ID_DELETE_CHAR); }},
      {"Enter in insert mode", [this] { Run(ID_TOGGLE_INSERT); Run(ID_NEW_LINE); }},
      {"cut", [this] { m_pView->SetSelection(1, 1, 4, 3); Run(ID_EDIT_CUT); }},
      {"delete of a block", [this] { m_pView->SetSelection(0, 0, 79, 199); Run(ID_EDIT_CLEAR); }},
      {"paste", [this] {
         // Selecting and copying must add no step of their own: one undo has to lead back to the
         // grid as it was before the copy.
         m_pView->SetSelection(0, 0, 9, 9);
         Run(ID_EDIT_COPY);
         m_pView->ClearSelection();
         Run(ID_EDIT_PASTE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_pDoc->OnNewDocument());  // a fresh history
    m_pDoc->Core().History().SetClock([] { return std::int64_t{0}; });
    m_pView->ClearSelection();
    // The Enter case switches insert mode on and leaves it on; without this the cases after it
    // would run in that mode.
    m_pView->m_bInsertMode = false;
    FillDistinct();
    Place(5, 4);
    const std::vector<cell> before = All();
    // Makes the filled grid the saved state: the flag is lowered and the history marks its present
    // place, so that undo can come back to unmodified.
    m_pDoc->SetModifiedFlag(false);
    m_pDoc->Core().MarkSaved();
    c.edit();
    const std::vector<cell> after = All();
    // An edit without effect would let the grid comparisons below pass while proving nothing, so
    // the test stops here.
    ASSERT_NE(after, before) << "the edit changed nothing";
    EXPECT_TRUE(m_pDoc->IsModified());

    Run(ID_EDIT_UNDO);
    EXPECT_EQ(All(), before);
    EXPECT_FALSE(m_pDoc->IsModified()) << "back at the saved state";
    Run(ID_EDIT_REDO);
    EXPECT_EQ(All(), after);
    EXPECT_TRUE(m_pDoc->IsModified());
  }
  QGuiApplication::clipboard()->clear();
}

// The command id of the tool of this name.
unsigned ToolCommand(const char* name) {
  const std::vector<CToolDef>& tools = CToolList::Tools();
  // A tool's command is ID_TOOL_FIRST plus its place in the list, so the tool at index 2 has
  // ID_TOOL_FIRST + 2.
  for (std::size_t i = 0; i < tools.size(); ++i)
    if (std::strcmp(tools[i].name, name) == 0) return ID_TOOL_FIRST + static_cast<unsigned>(i);
  ADD_FAILURE() << "no tool " << name;
  return ID_TOOL_FIRST;
}

// What the undo history lists: every edit of the window by the name of what made it.
TEST_F(CanvasUndoTest, EachStepIsNamedAfterWhatMadeIt) {
  QWidget* viewport = m_pView->viewport();
  // A point inside the 8 by 16 cell, clear of its edges: cell (1, 3) gives (11, 53). This holds
  // only unzoomed and unscrolled.
  const auto cellAt = [](int col, int row) { return QPoint(col * 8 + 3, row * 16 + 5); };
  const auto drag = [&](const char* tool, QPoint from, QPoint to) {
    Run(ToolCommand(tool));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    m_pView->OnMouseMove(MK_LBUTTON, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  };
  // Selects again for each command, as a move shifts the selection. The block is three rows high;
  // clearing uses row 20 because the cut has just emptied rows 10 to 12.
  const auto block = [this](unsigned id, int top = 10) {
    m_pView->SetSelection(2, top, 5, top + 2);
    Run(id);
  };
  struct Case {
    std::function<void()> edit;
    const char* name;
  };
  // The order matters: Cut fills the clipboard that both pastes read. Insert Row toggles insert
  // mode a second time so that the later cases run without it.
  const Case cases[] = {
      {[this] { m_pView->OnChar('a', 1, 0); }, "Typing"},
      {[this] { Run(ID_BACKSPACE); }, "Backspace"},
      {[this] { Run(ID_DELETE_CHAR); }, "Delete"},
      {[this] { Run(ID_TOGGLE_INSERT); Run(ID_NEW_LINE); Run(ID_TOGGLE_INSERT); }, "Insert Row"},
      {[&] { drag("Pencil", cellAt(1, 3), cellAt(6, 3)); }, "Pencil"},
      {[&] { drag("Rectangle", cellAt(1, 5), cellAt(6, 8)); }, "Rectangle"},
      {[&] { drag("Flood Fill", cellAt(20, 20), cellAt(20, 20)); }, "Flood Fill"},
      {[&] { block(ID_BLOCK_FLIP_HORIZONTAL); }, "Flip Horizontally"},
      {[&] { block(ID_BLOCK_MOVE_RIGHT); }, "Move Block"},
      {[&] { block(ID_BLOCK_FILL); }, "Fill Block"},
      {[&] { block(ID_EDIT_CUT); }, "Cut"},
      {[&] { block(ID_EDIT_CLEAR, 20); }, "Delete"},
      {[&] { m_pView->ClearSelection(); Place(30, 30); Run(ID_EDIT_PASTE); }, "Paste"},
      {[&] { m_pView->ClearSelection(); Place(40, 40); Run(ID_EDIT_PASTE_TRANSPARENT); }, "Paste Transparent"},
  };
  FillDistinct();  // so that every edit changes something
  std::vector<std::string> names;
  for (const Case& c : cases) {
    Place(10, 2);
    c.edit();
    names.push_back(c.name);
    EXPECT_EQ(m_pDoc->Core().History().StepNames(), names) << c.name;
    // Takes over the real list, so a wrong or absent step fails its own case and not every case
    // after it.
    names = m_pDoc->Core().History().StepNames();
  }
}

// The clock stands still, so only the cursor moves and the click can part the letters. They land
// in columns 5 to 8 of row 4 as three steps: a with b, then c, then d.
TEST_F(CanvasUndoTest, MovingTheCursorAwayAndBackEndsTheTypingStep) {
  m_pDoc->Core().History().SetClock([] { return std::int64_t{0}; });
  Place(5, 4);
  for (char c : {'a', 'b'}) m_pView->OnChar(c, 1, 0);
  Run(ID_CURSOR_LEFT);
  Run(ID_CURSOR_RIGHT);
  m_pView->OnChar('c', 1, 0);
  // The point (68, 72) lies in cell (8, 4), where the cursor already stands after the c: the click
  // ends the step although it leads nowhere new.
  QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8 * 8 + 4, 4 * 16 + 8));
  m_pView->OnChar('d', 1, 0);
  Run(ID_EDIT_UNDO);
  EXPECT_EQ(CellCharacter(Grid().GetCell(8, 4)), ' ') << "the click ended the step";
  EXPECT_EQ(CellCharacter(Grid().GetCell(7, 4)), 'c');
  Run(ID_EDIT_UNDO);
  EXPECT_EQ(CellCharacter(Grid().GetCell(7, 4)), ' ') << "the moves ended the step";
  EXPECT_EQ(CellCharacter(Grid().GetCell(6, 4)), 'b');
  Run(ID_EDIT_UNDO);
  EXPECT_EQ(CellCharacter(Grid().GetCell(5, 4)), ' ');
}

}  // namespace
