// Block operations on the selection: flips with mirrored partners, moves, fill, erase and
// pastes, each one step of undo sending only the cells it changed.

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "model/cell_grid.h"

namespace {

// One row of the table: the picture and selection before, the operation, and both afterwards. The
// strings use the fixture's letters, so '^', '_', 'r', '7' and 'L' stand for block characters and
// not for themselves.
struct BlockCase {
  const char* name;
  std::vector<std::string> before;
  CSelection selection;
  std::function<void(CEditor&)> operation;
  std::vector<std::string> after;
  CSelection selectionAfter;
};

// Both corners belong to the block: Block(0, 0, 1, 0) covers two cells, columns 0 and 1 of row 0.
CSelection Block(int left, int top, int right, int bottom) { return CSelection{true, left, top, right, bottom}; }

// A pasted block: "ab" over ". c" style rows, '.' blank, ' ' nothing there at all.
void PasteText(CEditor& e, int col, int row, const std::vector<std::string>& rows, bool transparent) {
  // The first row gives the width for all of them. The cells go into one flat list row after row,
  // so rows of unequal length would shift what follows.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  std::vector<cell> cells;
  std::vector<unsigned char> present;
  for (const std::string& r : rows)
    for (char ch : r) {
      // '.' and ' ' both store a blank cell; the present flag tells them apart. Pasting "a." over
      // "b " opaquely at (1, 0) therefore blanks (2, 0) but leaves the 'x' at (2, 1).
      cells.push_back(ch == '.' || ch == ' ' ? kBlankCell : MakeCell(kBlankAttribute, ch));
      present.push_back(ch == ' ' ? 0 : 1);
    }
  e.Paste(col, row, w, h, cells, present, transparent);
}

const std::vector<BlockCase>& Cases() {
  // A flip reverses the cells and also swaps each for its mirrored partner: "(ab" turns into
  // "ba)", and "r_." into "._7". A move is limited on each axis by itself: the block at columns 2
  // to 3 of a picture four wide, asked to go 5 right and 1 down, goes 0 right and 1 down.
  static const std::vector<BlockCase> cases = {
      {"flip horizontally swaps partners", {"(ab]", "r_.."}, Block(0, 0, 2, 1),
       [](CEditor& e) { e.FlipSelection(true); }, {"ba)]", "._7."}, Block(0, 0, 2, 1)},
      {"flip vertically swaps rows and half blocks", {"^ab", "r.c", "..."}, Block(0, 0, 1, 1),
       [](CEditor& e) { e.FlipSelection(false); }, {"L.b", "_ac", "..."}, Block(0, 0, 1, 1)},
      {"move right leaves blanks behind", {"ab..", "...."}, Block(0, 0, 1, 0),
       [](CEditor& e) { e.MoveSelection(1, 0); }, {".ab.", "...."}, Block(1, 0, 2, 0)},
      {"move stops at the picture's edge", {"..ab", "...."}, Block(2, 0, 3, 0),
       [](CEditor& e) { e.MoveSelection(5, 1); }, {"....", "..ab"}, Block(2, 1, 3, 1)},
      {"fill", {"ab..", "...."}, Block(1, 0, 2, 1),
       [](CEditor& e) {
         // Both the character and the attribute are set here, so the expected cells do not rest on
         // the editor's starting values.
         e.SetCharacter('o');
         e.SetAttribute(kBlankAttribute);
         e.FillSelection();
       },
       {"aoo.", ".oo."}, Block(1, 0, 2, 1)},
      {"erase", {"abc.", "def."}, Block(1, 0, 2, 1), [](CEditor& e) { e.EraseSelection(); }, {"a...", "d..."},
       Block(1, 0, 2, 1)},
      {"opaque paste writes its blanks, not what it lacks", {"xxxx", "xxxx"}, CSelection{},
       [](CEditor& e) { PasteText(e, 1, 0, {"a.", "b "}, false); }, {"xa.x", "xbxx"}, CSelection{}},
      {"transparent paste leaves the picture under its blanks", {"xxxx", "xxxx"}, CSelection{},
       [](CEditor& e) { PasteText(e, 1, 0, {"a.", ".b"}, true); }, {"xaxx", "xxbx"}, CSelection{}},
      {"paste is cut at the picture's edges", {"....", "...."}, CSelection{},
       [](CEditor& e) { PasteText(e, 3, 1, {"ab", "cd"}, false); }, {"....", "...a"}, CSelection{}},
  };
  return cases;
}

// The parameter is an index into Cases(), so the name given to SCOPED_TRACE is what identifies the
// row in a failure.
class BlockTableTest : public EditorTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BlockTableTest, GivesTheCellsAfterAsOneUndoStepSendingOnlyWhatChanged) {
  const BlockCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  Load(c.before);
  // Load has already taken the snapshot, so the cells compared later are those from before the
  // operation.
  editor.selection = c.selection;
  c.operation(editor);
  EXPECT_EQ(Text(), c.after);
  const CellRect got = editor.selection.Rect(), want = c.selectionAfter.Rect();
  EXPECT_EQ(editor.selection.active, c.selectionAfter.active);
  // Where no selection is expected its rectangle does not matter, so the corners are compared for
  // active ones alone.
  if (c.selectionAfter.active) {
    EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right && got.bottom == want.bottom);
  }
  ExpectOnlyChangesSent();
  ASSERT_TRUE(core.CanUndo());
  // A single undo has to bring back the whole picture and leave the history empty. That also
  // requires that loading a picture adds no step.
  core.Undo();
  EXPECT_EQ(Text(), c.before);
  EXPECT_FALSE(core.CanUndo()) << "more than one step";
}

// The end of the range is exclusive, so the indices run up to the last row, and a row added to
// Cases() is run without a change here.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockTableTest, ::testing::Range<std::size_t>(0, Cases().size()));

TEST_F(EditorTest, DraggingInsideTheBlockMovesItOnRelease) {
  Load({"ab...", "....."});
  UseTool("Select");
  Gesture({CToolPoint{0, 0}, CToolPoint{1, 0}});
  ASSERT_TRUE(editor.selection.active);
  // This press lies inside the block made by the first gesture, so it picks the block up where the
  // earlier one started a selection. Going from (1, 0) to (3, 1) shifts it by 2 columns and 1 row,
  // which puts its 'a' at (2, 1).
  editor.Press(CToolPoint{1, 0}, 0);
  editor.Move(CToolPoint{3, 1}, 0);
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab...", "....."}));  // shown, not yet made
  EXPECT_EQ(CellCharacter(*editor.Preview().Find(2, 1)), 'a');
  editor.Release(CToolPoint{3, 1}, 0);
  EXPECT_EQ(Text(), (std::vector<std::string>{".....", "..ab."}));
  EXPECT_EQ(editor.selection.Rect().left, 2);
  ExpectOnlyChangesSent();
  // The emptied cells and the newly written ones come back together in one undo.
  core.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab...", "....."}));
}

TEST_F(EditorTest, AClickOutsideTheBlockDropsIt) {
  Load({"....."});
  UseTool("Select");
  Gesture({CToolPoint{0, 0}, CToolPoint{1, 0}});
  // A single point gives a press and a release with no move, which is a click. Column 4 lies
  // outside the block at columns 0 to 1.
  Gesture({CToolPoint{4, 0}});
  EXPECT_FALSE(editor.selection.active);
}

}  // namespace
