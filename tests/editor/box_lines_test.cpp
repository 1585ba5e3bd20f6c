// Lines and rectangles in box lines against small pictures, written as the characters
// they show ('.' for a blank cell): the cells before, a gesture, the cells after. Every
// gesture is one step of undo and sends exactly the cells it changed.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/box_joiner.h"
#include "editor_fixture.h"
#include "model/cell_grid.h"
#include "model/code_page_437.h"
#include "model/picture.h"

namespace {

CToolPoint P(int col, int row) { return CToolPoint{col, row, false}; }

// One gesture on one small picture, a string for each row. The picture keeps the size it was
// loaded with, so before and after need the same number of rows and of characters in a row.
struct BoxCase {
  const char* name;
  std::vector<std::string> before;  // UTF-8
  const char* tool;
  CBoxJoiner::Weight weight;
  std::vector<CToolPoint> gesture;
  std::vector<std::string> after;
  // Runs last before the gesture, so it can override what the test sets for each case; null means
  // there is nothing more to set.
  std::function<void(CEditor&)> setup = nullptr;
};

constexpr auto kSingle = CBoxJoiner::kSingle;
constexpr auto kDouble = CBoxJoiner::kDouble;

// The table is built on the first call and kept, so the reference a test takes to its case stays
// valid.
const std::vector<BoxCase>& Cases() {
  static const std::vector<BoxCase> cases = {
      {"a single line", {"......"}, "Line", kSingle, {P(0, 0), P(3, 1), P(5, 0)}, {"──────"}},
      {"a double line down", {".", ".", "."}, "Line", kDouble, {P(0, 0), P(0, 2)}, {"║", "║", "║"}},
      {"a line turns one corner, along the longer side first", {"....", "....", "...."}, "Line", kSingle,
       {P(0, 0), P(3, 2)}, {"───┐", "...│", "...│"}},
      {"dragged up and left it turns the other way", {"....", "....", "...."}, "Line", kSingle,
       {P(3, 2), P(0, 0)}, {"│...", "│...", "└───"}},
      {"taller than wide it goes down first", {"..", "..", ".."}, "Line", kDouble, {P(0, 0), P(1, 2)},
       {"║.", "║.", "╚═"}},
      {"a click is a level line", {"..."}, "Line", kSingle, {P(1, 0)}, {".─."}},
      {"letters are drawn over", {"abc"}, "Line", kSingle, {P(0, 0), P(2, 0)}, {"───"}},
      {"a single rectangle", {"....", "....", "...."}, "Rectangle", kSingle, {P(0, 0), P(3, 2)},
       {"┌──┐", "│..│", "└──┘"}},
      {"a double rectangle dragged from the bottom right", {"....", "....", "...."}, "Rectangle", kDouble,
       {P(3, 2), P(0, 0)}, {"╔══╗", "║..║", "╚══╝"}},
      {"a rectangle one row high is a line", {"...."}, "Rectangle", kSingle, {P(0, 0), P(3, 0)}, {"────"}},
      {"a filled rectangle has the current character inside", {"....", "....", "...."}, "Rectangle", kSingle,
       {P(0, 0), P(3, 2)}, {"┌──┐", "│xx│", "└──┘"},
       [](CEditor& e) {
         // Of the 4 x 3 cells only the two in the middle become x; the edge is still drawn in box
         // characters.
         e.filled = true;
         e.SetCharacter('x');
       }},
      {"a line across a box makes tees", {"┌───┐", "│...│", "└───┘"}, "Line", kSingle, {P(0, 1), P(4, 1)},
       {"┌───┐", "├───┤", "└───┘"}},
      {"a line through a box and out makes crosses", {".┌─┐.", ".│.│.", ".└─┘."}, "Line", kSingle,
       {P(0, 1), P(4, 1)}, {".┌─┐.", "─┼─┼─", ".└─┘."}},
      {"a double line across a single box", {"┌─┐", "│.│", "└─┘"}, "Line", kDouble, {P(0, 1), P(2, 1)},
       {"┌─┐", "╞═╡", "└─┘"}},
      {"a single line across a double box", {"╔═╗", "║.║", "╚═╝"}, "Line", kSingle, {P(0, 1), P(2, 1)},
       {"╔═╗", "╟─╢", "╚═╝"}},
      {"double down across single", {"...", "───", "..."}, "Line", kDouble, {P(1, 0), P(1, 2)},
       {".║.", "─╫─", ".║."}},
      {"single down across double", {"...", "═══", "..."}, "Line", kSingle, {P(1, 0), P(1, 2)},
       {".│.", "═╪═", ".│."}},
      {"a line that ends on a line makes a tee", {"─────", ".....", "....."}, "Line", kSingle,
       {P(2, 2), P(2, 0)}, {"──┬──", "..│..", "..│.."}},
      {"a double line that ends on a single one", {".....", ".....", "─────"}, "Line", kDouble,
       {P(2, 0), P(2, 2)}, {"..║..", "..║..", "──╨──"}},
      {"a single line that ends on a double one from the side", {"║..", "║..", "║.."}, "Line", kSingle,
       {P(2, 1), P(0, 1)}, {"║..", "╟──", "║.."}},
      {"a box beside a box shares its edge", {"┌──┐...", "│..│...", "└──┘..."}, "Rectangle", kSingle,
       {P(3, 0), P(6, 2)}, {"┌──┬──┐", "│..│..│", "└──┴──┘"}},
      // No tee has one level arm single and the other double: the new box's weight wins.
      {"a double box beside a single one", {"┌──┐...", "│..│...", "└──┘..."}, "Rectangle", kDouble,
       {P(3, 0), P(6, 2)}, {"┌──╦══╗", "│..║..║", "└──╩══╝"}},
      {"a box over a box's corner", {"┌──┐..", "│..│..", "└──┘..", "......"}, "Rectangle", kDouble,
       {P(2, 1), P(5, 3)}, {"┌──┐..", "│.╔╪═╗", "└─╫┘.║", "..╚══╝"}},
      {"a line along a line of the other weight takes its place", {"═══"}, "Line", kSingle,
       {P(0, 0), P(2, 0)}, {"───"}},
      {"mirrored left to right, the corner turned", {".......", ".......", "......."}, "Line", kSingle,
       {P(0, 0), P(2, 2)}, {"──┐.┌──", "..│.│..", "..│.│.."}, [](CEditor& e) { e.mirrorHorizontal = true; }},
      {"mirrored top to bottom", {"...", "...", "...", "..."}, "Rectangle", kSingle, {P(0, 0), P(2, 1)},
       {"┌─┐", "└─┘", "┌─┐", "└─┘"}, [](CEditor& e) { e.mirrorVertical = true; }},
      {"half-block pixels draw pixels", {"...", "..."}, "Line", kSingle, {P(0, 0), CToolPoint{2, 1, true}},
       {"▀▄.", ".▀▄"}, [](CEditor& e) { e.pixels = true; }},
  };
  return cases;
}

// Serves both the table test and a plain TEST_F. GetParam() has a value only in the former, so the
// helpers here must not call it.
class BoxLinesTest : public EditorTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void LoadText(const std::vector<std::string>& lines) {
    std::vector<std::string> cp437;
    // Load takes one byte as one cell. A box character is three bytes in UTF-8, so without the
    // conversion a row of three would load as nine columns.
    for (const std::string& line : lines) cp437.push_back(Utf8ToCp437(line));
    Load(cp437);
  }
  // The picture as the characters it shows, '.' for a blank cell.
  std::vector<std::string> Shown() const {
    std::vector<std::string> lines;
    for (int y = 0; y < Grid().height; ++y) {
      std::string line;
      for (int x = 0; x < Grid().width; ++x) {
        const int ch = CellCharacter(Grid().GetCell(x, y));
        // Unlike Text(), this gives the real box characters: there the corner 0xDA would read as
        // 'r'. The colour does not show, so a coloured blank is '.' too.
        line += ch == ' ' ? std::string(".") : Cp437ToUtf8(std::string(1, static_cast<char>(ch)));
      }
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_P(BoxLinesTest, JoinWhatTheyMeetAsOneUndoStep) {
  const BoxCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  LoadText(c.before);
  UseTool(c.tool);
  editor.boxLines = c.weight;
  // Differs from the 0x07 the picture is loaded in, so a drawn cell counts as changed even where
  // its character stays, such as the shared edge between two boxes side by side.
  editor.SetAttribute(0x1E);
  if (c.setup) c.setup(editor);
  Gesture(c.gesture);
  EXPECT_EQ(Shown(), c.after);
  EXPECT_TRUE(editor.Preview().IsEmpty());
  // Has to come before the undo, which puts the old cells back: the cells sent would then no
  // longer match the picture.
  ExpectOnlyChangesSent();
  ExpectUndoneInOneStep();
}

// One test for each row of the table, so a new case needs no change here. The tests are numbered;
// the trace gives the case's name.
INSTANTIATE_TEST_SUITE_P(Boxes, BoxLinesTest, ::testing::Range<std::size_t>(0, Cases().size()));

// While dragged the joined box shows as the preview and the picture is untouched; the
// cells it goes in with are in the current colours.
TEST_F(BoxLinesTest, TheJoinedBoxIsPreviewedThenGoesInInTheCurrentColours) {
  LoadText({"..│..", "..│..", "..│.."});
  UseTool("Rectangle");
  editor.boxLines = kDouble;
  editor.SetAttribute(0x1E);
  editor.Press(P(0, 0), 0);
  editor.Move(P(4, 2), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"..│..", "..│..", "..│.."}));
  // The single line runs on both up and down through the double top edge, so the join there is a
  // cross and not a tee, although this is the picture's first row.
  const cell* top = editor.Preview().Find(2, 0);
  ASSERT_NE(top, nullptr);
  // Where char is signed the byte 0xD8 would turn into -40; the mask makes it the character code
  // again.
  EXPECT_EQ(*top, MakeCell(0x1E, Utf8ToCp437("╪")[0] & 0xFF));
  editor.Release(P(4, 2), 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"╔═╪═╗", "║.│.║", "╚═╪═╝"}));
  EXPECT_EQ(CellAttribute(Grid().GetCell(2, 2)), 0x1E);
  EXPECT_EQ(CellAttribute(Grid().GetCell(2, 1)), kBlankAttribute);  // not on the box: as it was
}

// The table of characters: each box character's arms give it back, and every set of
// two or more arms in which both arms of an axis share a weight has its character (40
// of them), so that a join always finds one.
TEST(BoxJoinerTest, EveryCombinationTheSetHoldsHasItsCharacter) {
  int characters = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const CBoxJoiner::Arms arms = CBoxJoiner::ArmsOf(ch);
    // Characters without arms, such as letters, are no box characters and are left out of the
    // count.
    if (arms == CBoxJoiner::Arms{}) continue;
    // The round trip also shows that no two characters have the same arms, as only one of them
    // could be given back.
    EXPECT_EQ(CBoxJoiner::CharacterOf(arms), ch);
    ++characters;
  }
  EXPECT_EQ(characters, 40);
  int combinations = 0;
  for (int code = 0; code < 81; ++code) {
    // The code is read as four digits in base three, one weight or none for each arm: 44 gives {2,
    // 2, 1, 1}. The last needs no remainder, since 80 / 27 is 2.
    const CBoxJoiner::Arms arms = {static_cast<std::uint8_t>(code % 3), static_cast<std::uint8_t>(code / 3 % 3),
                                   static_cast<std::uint8_t>(code / 9 % 3), static_cast<std::uint8_t>(code / 27)};
    // Two arms clash when both are there and their weights differ; an arm that is missing goes
    // with either weight.
    const auto clash = [&arms](int a, int b) { return arms[a] != 0 && arms[b] != 0 && arms[a] != arms[b]; };
    // More than two zeros means fewer than two arms. Each axis has 7 settings without a clash
    // (none, four with one arm, two with both), so 7 x 7 = 49, less the empty set and the 8 single
    // arms, leaves 40.
    if (std::count(arms.begin(), arms.end(), 0) > 2 || clash(0, 1) || clash(2, 3)) continue;
    ++combinations;
    const int ch = CBoxJoiner::CharacterOf(arms);
    // Stops here on a negative result, before it is passed on as a character code.
    ASSERT_GE(ch, 0) << code;
    EXPECT_EQ(CBoxJoiner::ArmsOf(ch), arms);
  }
  EXPECT_EQ(combinations, 40);
}

}  // namespace
