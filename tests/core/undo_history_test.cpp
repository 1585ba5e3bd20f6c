// Personal undo and redo through the document core: a table of edits and what undo and
// redo make of them, then what they do against changes that arrived from the connection,
// what they send, and how they move the modified flag.

#include "core/document_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cell_run.h"
#include "core/change_link.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "records/record_encoder.h"

namespace {

using Origin = CDocumentCore::Origin;
using Bytes = std::vector<std::uint8_t>;

// Stands on both sides of the core: as host it keeps the last modified state it was told, as link
// it keeps each message the core sends. The link side stays silent until a test passes it to
// SetLink, so a test can make its edits first and then look at the undo's messages alone.
class CUndoHost : public CDocumentCore::Host, public CChangeLink {
 public:
  void SetModified() override { modified = true; }
  void ClearModified() override { modified = false; }
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}
  void SendOwn(const Bytes& bytes) override { sent.push_back(bytes); }
  void RepaintCells(const CellRect& rect) override { repainted.push_back(rect); }
  void RepaintAll() override {}

  bool modified = false;
  std::vector<Bytes> sent;
  std::vector<CellRect> repainted;
};

class UndoTest : public ::testing::Test {
 public:  // the table's edits act on the fixture
  // host is declared before core, so it exists when core takes its address and outlives it. The
  // picture is taken as opened, which leaves nothing to undo at the start of a test.
  UndoTest() : core(&host) {
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 8, 4), Origin::kOpened);
    // The history reads the time from the fixture's now, so a pause between keys is a number in
    // the test and not a real wait. The lambda holds this, which is sound because core is a member
    // and dies with the fixture.
    core.History().SetClock([this] { return now; });
  }

  CCellGrid& Grid() { return *core.GetPicture()->grid; }
  // The characters of the picture, one string per row, '.' for a blank.
  std::vector<std::string> Text() {
    std::vector<std::string> rows;
    for (int y = 0; y < Grid().height; ++y) {
      std::string row;
      for (int x = 0; x < Grid().width; ++x) {
        // The whole cell is compared with the blank one, but for other cells just the character
        // goes into the row. Colours therefore do not show in these strings.
        const cell c = Grid().GetCell(x, y);
        row += c == kBlankCell ? '.' : static_cast<char>(CellCharacter(c));
      }
      rows.push_back(row);
    }
    return rows;
  }
  // Puts text into the picture as if it had always been there (no history).
  void Prefill(const std::vector<std::string>& rows) {
    // Writes to the grid directly, past the core, so no step is recorded and nothing is sent. Rows
    // may be missing or short, and a '.' leaves its cell as it is, so the grid has to be blank
    // beforehand.
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
        if (rows[y][x] != '.') Grid().SetCell(x, y, MakeCell(7, rows[y][x]));
  }
  void Type(int x, int y, char ch, std::int64_t at) {
    // The clock has to be set before the key goes in, since the history decides by it whether this
    // key joins the step before.
    now = at;
    core.TypeCell(x, y, MakeCell(7, ch));
  }
  void Put(const CellRect& r, char ch, Origin origin) {
    // A space stands for the blank cell itself, which makes Put act as Delete. Other characters
    // get colour 0x1F where Type uses 7, so the two write different cells even for the same
    // letter.
    const cell value = ch == ' ' ? kBlankCell : MakeCell(0x1F, ch);
    // right and bottom lie outside the rectangle: {1, 0, 3, 2} is 2 by 2, so 4 cells.
    std::vector<cell> cells(static_cast<std::size_t>((r.right - r.left) * (r.bottom - r.top)), value);
    core.PutCells(r, cells.data(), origin);
  }
  void Undo(int n) {
    // Asking for more undos than there are steps is allowed: the Delete case in the table and the
    // limit test both do it.
    for (int i = 0; i < n; ++i) core.Undo();
  }
  void Redo(int n) {
    for (int i = 0; i < n; ++i) core.Redo();
  }

  CUndoHost host;
  CDocumentCore core;
  // In milliseconds: in the table a gap of 900 continues a step and a gap of 1000 begins another.
  // The pause counts from the last key, as keys at 0, 900 and 1800 still make one step.
  std::int64_t now = 0;
};

const std::vector<std::string> kBlank = {"........", "........", "........", "........"};

TEST_F(UndoTest, EditsAndWhatUndoAndRedoMakeOfThem) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    // Takes the fixture as an argument, so the lambdas in the table capture nothing and act on the
    // test that runs them.
    std::function<void(UndoTest&)> edit;
    int undos;
    std::vector<std::string> afterUndo;
    int redos;
    std::vector<std::string> afterRedo;
  };
  const std::vector<Case> cases = {
      {"typing along a row within a second is one step", kBlank,
       [](UndoTest& t) { t.Type(0, 0, 'a', 0); t.Type(1, 0, 'b', 900); t.Type(2, 0, 'c', 1800); },
       1, kBlank, 1, {"abc.....", "........", "........", "........"}},
      {"a pause of a second starts a new step", kBlank,
       [](UndoTest& t) { t.Type(0, 0, 'a', 0); t.Type(1, 0, 'b', 1000); },
       1, {"a.......", "........", "........", "........"}, 1, {"ab......", "........", "........", "........"}},
      {"a jump of the cursor starts a new step", kBlank,
       [](UndoTest& t) { t.Type(0, 0, 'a', 0); t.Type(3, 0, 'b', 10); },
       1, {"a.......", "........", "........", "........"}, 0, {"a.......", "........", "........", "........"}},
      {"a move of the cursor ends the step, even back to where typing would go on", kBlank,
       [](UndoTest& t) { t.Type(0, 0, 'a', 0); t.core.EndTyping(); t.Type(1, 0, 'b', 10); },
       1, {"a.......", "........", "........", "........"}, 1, {"ab......", "........", "........", "........"}},
      {"another row starts a new step", kBlank,
       [](UndoTest& t) { t.Type(0, 0, 'a', 0); t.Type(1, 1, 'b', 10); },
       1, {"a.......", "........", "........", "........"}, 1, {"a.......", ".b......", "........", "........"}},
      {"the last column typed over again is one step, back to what was first there",
       {".......q", "........", "........", "........"},
       [](UndoTest& t) { t.Type(6, 0, 'a', 0); t.Type(7, 0, 'b', 10); t.Type(7, 0, 'c', 20); },
       1, {".......q", "........", "........", "........"}, 1, {"......ac", "........", "........", "........"}},
      {"a block is one step", {"abcd....", "efgh....", "........", "........"},
       [](UndoTest& t) { t.Put(CellRect{1, 0, 3, 2}, 'X', Origin::kTyped); },
       1, {"abcd....", "efgh....", "........", "........"}, 1, {"aXXd....", "eXXh....", "........", "........"}},
      {"an inserted row goes and the lost bottom row comes back", {"a.......", "b.......", "c.......", "d......."},
       [](UndoTest& t) { t.core.InsertRow(1, Origin::kTyped); },
       1, {"a.......", "b.......", "c.......", "d......."}, 1, {"a.......", "........", "b.......", "c......."}},
      {"typing into an inserted row, both undone and redone", {"a.......", "b.......", "........", "........"},
       [](UndoTest& t) { t.core.InsertRow(1, Origin::kTyped); t.Type(0, 1, 'n', 0); },
       2, {"a.......", "b.......", "........", "........"}, 2, {"a.......", "n.......", "b.......", "........"}},
      {"steps come back in order", kBlank,
       [](UndoTest& t) {
         t.Put(CellRect{0, 0, 2, 1}, 'X', Origin::kTyped);
         // Overlaps the first block at column 1, giving XYY. After two undos and one redo that
         // column must show X again, so each step has to keep its own cells and not the final
         // ones.
         t.Put(CellRect{1, 0, 3, 1}, 'Y', Origin::kTyped);
       },
       2, kBlank, 1, {"XX......", "........", "........", "........"}},
      {"a loaded file of the same size", {"abc.....", "........", "........", "........"},
       [](UndoTest& t) {
         auto loaded = std::make_unique<CPicture>(TheScreenMode(), 8, 4);
         loaded->grid->SetCell(0, 3, MakeCell(7, 'L'));
         // A loaded picture is a step that can be undone, unlike an opened one, which begins a new
         // history.
         t.core.TakePicture(std::move(loaded), Origin::kLoaded);
       },
       1, {"abc.....", "........", "........", "........"}, 1, {"........", "........", "........", "L......."}},
      {"Delete in a blank row changes nothing and leaves nothing to undo", {"q.......", "........", "........", "........"},
       [](UndoTest& t) { t.Put(CellRect{0, 1, 8, 2}, ' ', Origin::kTyped); },
       1, {"q.......", "........", "........", "........"}, 0, {"q.......", "........", "........", "........"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening a fresh picture drops the steps of the case before, so an undo too many cannot reach
    // into them.
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 8, 4), Origin::kOpened);
    Grid().Fill(7, 32);
    Prefill(c.before);
    c.edit(*this);
    Undo(c.undos);
    EXPECT_EQ(Text(), c.afterUndo);
    Redo(c.redos);
    EXPECT_EQ(Text(), c.afterRedo);
  }
}

// Each step carries the name its maker gave it, or its kind's; the list is what the undo
// history panel shows, and a click on a row is StepTo.
TEST_F(UndoTest, EveryStepIsNamedAndSteppingToOneIsThatManyUndosOrRedos) {
  Type(0, 0, 'a', 0);
  Type(1, 0, 'b', 10);
  // Carries its own name, where a plain Put falls back on "Edit".
  core.ApplyRuns({CCellRun{0, 1, {MakeCell(7, 'p'), MakeCell(7, 'q')}}}, "Pencil");
  // The two Puts up to EndGroup become one step under the group's name, not two called "Edit".
  core.BeginGroup("Flood Fill");
  Put(CellRect{4, 2, 8, 4}, 'f', Origin::kTyped);
  Put(CellRect{0, 3, 4, 4}, 'g', Origin::kTyped);
  core.EndGroup();
  Put(CellRect{7, 0, 8, 1}, 'e', Origin::kTyped);
  core.InsertRowBelow(0);
  // Cuts off columns 6 and 7, where the 'e' at column 7 stands, so undoing this step has to bring
  // back cells as well as the width.
  ASSERT_TRUE(core.ResizeKeeping(6, 4));
  auto loaded = std::make_unique<CPicture>(TheScreenMode(), 5, 5);
  loaded->grid->SetCell(2, 2, MakeCell(7, 'L'));
  core.TakePicture(std::move(loaded), Origin::kLoaded);
  // Oldest first. Nine editing calls make seven steps, because the two keys join and so do the two
  // grouped blocks.
  const std::vector<std::string> names = {"Typing", "Pencil", "Flood Fill", "Edit", "Insert Row", "Picture Size", "Load"};
  EXPECT_EQ(core.History().StepNames(), names);
  ASSERT_EQ(core.History().DoneCount(), names.size());

  // The picture after each count of steps done, by undo one at a time.
  std::vector<std::vector<std::string>> after(names.size() + 1);
  // The counter is unsigned, so the loop leaves from inside at 0 before it could wrap around.
  // Counts 0 to 7 are eight states, hence the extra place in after.
  for (std::size_t done = names.size();; --done) {
    after[done] = Text();
    if (done == 0) break;
    core.Undo();
  }
  core.StepTo(names.size());
  EXPECT_EQ(Text(), after[names.size()]);
  // Starting from 7, this goes back to 2, forward to 5, down to the empty history, up through all
  // steps, stays put once at 7, then moves back to 3 and on by a single step.
  for (std::size_t to : {2, 5, 0, 7, 7, 3, 4}) {
    core.StepTo(to);
    EXPECT_EQ(core.History().DoneCount(), to);
    EXPECT_EQ(Text(), after[to]) << "to " << to;
    // Steps that are undone stay in the list; just the count of done ones moves.
    EXPECT_EQ(core.History().StepNames(), names) << "to " << to;
  }
  // Past either end is as far as the history goes.
  core.StepTo(99);
  EXPECT_EQ(Text(), after[names.size()]);

  // A new step drops those ahead of it, as after an undo.
  core.StepTo(1);
  // One step is done here, so the six ahead of it go and the list is left with "Typing" and this
  // "Edit".
  Put(CellRect{0, 0, 1, 1}, 'n', Origin::kTyped);
  EXPECT_EQ(core.History().StepNames(), (std::vector<std::string>{"Typing", "Edit"}));
}

TEST_F(UndoTest, ALoadOfAnotherSizeIsTakenBackWhole) {
  Prefill({"abc....."});
  auto loaded = std::make_unique<CPicture>(TheScreenMode(), 3, 2);
  loaded->grid->SetCell(2, 1, MakeCell(7, 'L'));
  core.TakePicture(std::move(loaded), Origin::kLoaded);
  // The strings show the size too: two rows of three cells, against four rows of eight after the
  // undo.
  ASSERT_EQ(Text(), (std::vector<std::string>{"...", "..L"}));
  core.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"abc.....", "........", "........", "........"}));
  core.Redo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"...", "..L"}));
}

TEST_F(UndoTest, UndoIsPersonalAndKeepsWhatArrivedSince) {
  Type(0, 0, 'a', 0);
  Type(1, 0, 'b', 10);
  Type(2, 0, 'c', 20);
  // Overwrites the 'b' in the middle of our one typing step, so that cell no longer holds what the
  // step wrote.
  Put(CellRect{1, 0, 2, 1}, 'Z', Origin::kArrived);
  // Linked after the edits, so the messages hold just what the undo sends.
  core.SetLink(&host);
  core.Undo();
  EXPECT_EQ(Text()[0], ".Z......");
  // Only the arrived change is left: undo takes back nothing of it.
  EXPECT_FALSE(core.CanUndo());
  // The restored cells alone, a record for each stretch: the arrived Z between them
  // is not sent back.
  Bytes expected;
  // Reads the grid as it stands after the undo, so the expected records carry the restored blanks.
  // Both records belong to a single message, left stretch first.
  const auto cells = [this](int x, int y) { return Grid().GetCell(x, y); };
  CRecordEncoder::AppendCells(expected, CellRect{0, 0, 1, 1}, cells);
  CRecordEncoder::AppendCells(expected, CellRect{2, 0, 3, 1}, cells);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], expected);

  // Redo writes only where the undo's cells still stand.
  Put(CellRect{0, 0, 1, 1}, 'W', Origin::kArrived);
  core.Redo();
  EXPECT_EQ(Text()[0], "WZc.....");
}

TEST_F(UndoTest, ARowArrivingAboveMovesWhatUndoTakesBack) {
  Prefill({"", "q......."});
  Type(1, 1, 'a', 0);
  core.InsertRow(0, Origin::kArrived);  // row 1 is now row 2
  Type(2, 2, 'b', 10);                  // not the same step: the row moved under the typing
  // Takes the 'b' from row 2. The next undo finds the 'a' at (1, 2) although it was typed at (1,
  // 1), because the arrived row shifted the recorded step along with the picture.
  core.Undo();
  core.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"........", "........", "q.......", "........"}));
  EXPECT_FALSE(core.CanUndo());
}

TEST_F(UndoTest, ARowArrivingBelowOurInsertedRowMovesTheStepsBeforeItWhereTheyStood) {
  Prefill({"a......."});
  Put(CellRect{0, 1, 1, 2}, 'o', Origin::kTyped);  // a o . .
  core.InsertRow(1, Origin::kTyped);              // a . o .
  core.InsertRow(2, Origin::kArrived);            // a . . o
  // The 'o' was written in row 1, went to row 2 with our insertion and to row 3 with the arrived
  // one. Taking our row out brings it to row 2, so the last undo must clear (0, 2), not the row it
  // was typed in.
  core.Undo();                                    // a . o .
  core.Undo();                                    // the o comes off where it now stands
  EXPECT_EQ(Text(), (std::vector<std::string>{"a.......", "........", "........", "........"}));
}

TEST_F(UndoTest, AnInsertedRowTakenBackIsSentAsTheCellsFromThereDown) {
  Prefill({"a.......", "b.......", "c.......", "d......."});
  core.SetLink(&host);
  core.InsertRow(1, Origin::kTyped);
  // Drops whatever the insertion itself sent, so the counts below begin with the undo.
  host.sent.clear();
  core.Undo();
  Bytes cells;
  // Rows 1 to 3 go out as cells because the undo also brings back row 'd', which the insertion had
  // pushed off the bottom.
  CRecordEncoder::AppendCells(cells, CellRect{0, 1, 8, 4}, [this](int x, int y) { return Grid().GetCell(x, y); });
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], cells);
  core.Redo();
  Bytes insert;
  // Redo needs no cells: inserting the row again says it all.
  CRecordEncoder::AppendInsertRow(insert, 1);
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[1], insert);
}

TEST_F(UndoTest, AnInsertedRowSomeoneWroteInStays) {
  core.InsertRow(1, Origin::kTyped);
  Put(CellRect{3, 1, 4, 2}, 'Z', Origin::kArrived);
  core.SetLink(&host);
  core.Undo();
  // Removing the row would take the other side's Z with it, so the undo leaves the picture alone
  // and has nothing to send.
  EXPECT_EQ(Text()[1], "...Z....");
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(UndoTest, BackAtTheSavedStateTheDocumentIsNoLongerModified) {
  Type(0, 0, 'a', 0);
  EXPECT_TRUE(host.modified);
  core.Undo();
  EXPECT_FALSE(host.modified) << "back at the opened picture";
  core.Redo();
  EXPECT_TRUE(host.modified);

  core.MarkSaved();  // saved with 'a'
  // Cleared by hand, so the checks below depend on what the later edits, undos and redos report.
  host.modified = false;
  Type(5, 3, 'b', 5000);
  core.Undo();
  EXPECT_FALSE(host.modified) << "back at the saved picture";
  core.Undo();
  EXPECT_TRUE(host.modified) << "undone beyond the save";
  core.Redo();
  EXPECT_FALSE(host.modified);

  // A new change after undoing past the save: the saved state cannot come back.
  core.Undo();
  // This step replaces the undone 'a', and the saved picture had that 'a'. The undo after it gives
  // the blank picture, which is not the saved one, and no redo leads there any more.
  Type(7, 3, 'c', 9000);
  core.Undo();
  EXPECT_TRUE(host.modified);
}

TEST_F(UndoTest, TheHistoryDropsItsOldestStepsBeyondItsLimit) {
  // Each row-wide block costs a few hundred bytes at most: keep room for about two.
  Put(CellRect{0, 0, 8, 1}, 'A', Origin::kTyped);
  const std::size_t one = core.History().Bytes();
  // Room for two and a half steps of this shape. Of the four blocks A and B are dropped, so
  // undoing takes away C and D and the first two rows stay.
  core.History().SetLimitBytes(2 * one + one / 2);
  Put(CellRect{0, 1, 8, 2}, 'B', Origin::kTyped);
  Put(CellRect{0, 2, 8, 3}, 'C', Origin::kTyped);
  Put(CellRect{0, 3, 8, 4}, 'D', Origin::kTyped);
  EXPECT_LE(core.History().Bytes(), 2 * one + one / 2);
  Undo(10);
  EXPECT_EQ(Text(), (std::vector<std::string>{"AAAAAAAA", "BBBBBBBB", "........", "........"}));
  EXPECT_TRUE(host.modified) << "the oldest steps are gone, so this is not the opened picture";
}

TEST_F(UndoTest, CellsARowArrivingPushesOffTheBottomStayCountedUntilTheirStepGoes) {
  Put(CellRect{0, 3, 8, 4}, 'A', Origin::kTyped);
  const std::size_t one = core.History().Bytes();
  core.InsertRow(0, Origin::kArrived);  // the changed row goes off the bottom
  // The step's cells are no longer in the picture, yet the step moves to the redo side and still
  // counts there until the next edit discards it.
  core.Undo();
  Put(CellRect{0, 0, 8, 1}, 'B', Origin::kTyped);  // the step undone is gone for good
  // B's block has the shape of A's, so the count must be that of one step again. Cells pushed off
  // the bottom and left in the sum, or taken out twice, would show here.
  EXPECT_EQ(core.History().Bytes(), one) << "the count holds what the history holds, no more";
}

TEST_F(UndoTest, ChangesThatArrivedOrWereOpenedAreNotUndone) {
  Put(CellRect{0, 0, 1, 1}, 'Z', Origin::kArrived);
  core.InsertRow(0, Origin::kArrived);
  EXPECT_FALSE(core.CanUndo());
  Type(0, 0, 'a', 0);
  // Our own 'a' could be undone up to this point; opening discards it along with the rest of the
  // history.
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 8, 4), Origin::kOpened);
  EXPECT_FALSE(core.CanUndo()) << "a picture opened anew starts a history of its own";
}

}  // namespace
