// Each edit of the canvas is one step of undo: taken back whole by one undo, brought back
// whole by one redo, with the modified flag following the saved state.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "view/canvas_view.h"

namespace {

class CanvasUndoTest : public CanvasViewTest {
 protected:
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
    m_pView->m_bInsertMode = false;
    FillDistinct();
    Place(5, 4);
    const std::vector<cell> before = All();
    m_pDoc->SetModifiedFlag(false);
    m_pDoc->Core().MarkSaved();
    c.edit();
    const std::vector<cell> after = All();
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

TEST_F(CanvasUndoTest, MovingTheCursorAwayAndBackEndsTheTypingStep) {
  m_pDoc->Core().History().SetClock([] { return std::int64_t{0}; });
  Place(5, 4);
  for (char c : {'a', 'b'}) m_pView->OnChar(c, 1, 0);
  Run(ID_CURSOR_LEFT);
  Run(ID_CURSOR_RIGHT);
  m_pView->OnChar('c', 1, 0);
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
