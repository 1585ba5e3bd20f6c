// The composite operations and the rules of the setters, exercised through the one
// concrete grid.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "grid_text.h"
#include "model/row_cell_grid.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the grid operations on small CRowCellGrid objects and compares the result as lines of text,
// where a dot is a blank cell. WriteGridText fills a grid from such lines with attribute 0x1E and
// ReadGridText turns it back, so a case is a start, an operation and an expected picture. Other
// tests read attributes and characters directly, since one cell holds both: the character in the
// high byte, the attribute in the low one. The last test swaps in a subclass to see which way the
// composites write.
const Lines kLetters = {"ABC", "DEF", "GHI"};

// The operation takes the base class by reference, so a plain call reaches the override in the
// concrete grid. Cases whose name starts with "base" qualify the call with CCellGrid:: to run the
// base version, which must give the same picture.
struct GridCase {
  const char* name;
  std::function<void(CCellGrid&)> op;
  Lines expected;
  Lines start = kLetters;
};

TEST(CellGridTest, CompositeOperationsGiveTheExpectedGrid) {
  // For the copies, the first pair is the source corner and the pair after the grid is the target.
  // "CopyBlock down onto itself" first writes "AB" into row 1, making it "DAB"; it then reads "DA"
  // from that row, so row 2 becomes "GDA". A count of 0 differs by operation: CopyRun does
  // nothing, while FillRowRun and FillColumnRun starting at 0 fill the whole line. A count of 5
  // from column 1 is cut to the two cells that are left.
  const std::vector<GridCase> cases = {
      {"InsertRow 0", [](CCellGrid& g) { g.InsertRow(0); }, {"...", "ABC", "DEF"}},
      {"InsertRow 1", [](CCellGrid& g) { g.InsertRow(1); }, {"ABC", "...", "DEF"}},
      {"InsertRow bottom", [](CCellGrid& g) { g.InsertRow(2); }, {"ABC", "DEF", "..."}},
      {"base InsertRow 0", [](CCellGrid& g) { g.CCellGrid::InsertRow(0); }, {"...", "ABC", "DEF"}},
      {"base InsertRow bottom", [](CCellGrid& g) { g.CCellGrid::InsertRow(2); },
       {"ABC", "DEF", "..."}},
      {"DeleteRow 0", [](CCellGrid& g) { g.DeleteRow(0); }, {"DEF", "GHI", "..."}},
      {"DeleteRow bottom", [](CCellGrid& g) { g.DeleteRow(2); }, {"ABC", "DEF", "..."}},
      {"InsertColumn 0", [](CCellGrid& g) { g.InsertColumn(0); }, {".AB", ".DE", ".GH"}},
      {"InsertColumn last", [](CCellGrid& g) { g.InsertColumn(2); }, {"AB.", "DE.", "GH."}},
      {"DeleteColumn 0", [](CCellGrid& g) { g.DeleteColumn(0); }, {"BC.", "EF.", "HI."}},
      {"DeleteColumn last", [](CCellGrid& g) { g.DeleteColumn(2); }, {"AB.", "DE.", "GH."}},
      {"MirrorHorizontal", [](CCellGrid& g) { g.MirrorHorizontal(); }, {"CBA", "FED", "IHG"}},
      {"FlipVertical odd", [](CCellGrid& g) { g.FlipVertical(); },
       {"E", "D", "C", "B", "A"}, {"A", "B", "C", "D", "E"}},
      {"FlipVertical height 1", [](CCellGrid& g) { g.FlipVertical(); }, {"AB"}, {"AB"}},
      {"FlipVertical even", [](CCellGrid& g) { g.FlipVertical(); }, {"GHI", "DEF", "ABC"}},
      {"Fill keeps both", [](CCellGrid& g) { g.Fill(-1, -1); }, kLetters},
      {"Fill keeps attribute", [](CCellGrid& g) { g.Fill(-1, 'Q'); }, {"QQQ", "QQQ", "QQQ"}},
      // Each run is read in full before it is written, so a move within a row is safe.
      {"CopyBlock within rows", [](CCellGrid& g) { g.CopyBlock(0, 0, g, 1, 0, 2, 3); },
       {"AAB", "DDE", "GGH"}},
      // Rows go top to bottom, so a block moved down onto itself reads rows already written.
      {"CopyBlock down onto itself", [](CCellGrid& g) { g.CopyBlock(0, 0, g, 1, 1, 2, 2); },
       {"ABC", "DAB", "GDA"}},
      {"CopyBlock width 0", [](CCellGrid& g) { g.CopyBlock(0, 0, g, 0, 1, 0, 2); }, kLetters},
      {"CopyBlock reads blank past the edge", [](CCellGrid& g) { g.CopyBlock(2, 0, g, 0, 0, 2, 1); },
       {"C.C", "DEF", "GHI"}},
      {"CopyRun", [](CCellGrid& g) { g.CopyRun(0, 0, g, 1, 2, 2); }, {"ABC", "DEF", "GAB"}},
      {"CopyRun count 0", [](CCellGrid& g) { g.CopyRun(0, 0, g, 0, 1, 0); }, kLetters},
      {"CopyRun negative count", [](CCellGrid& g) { g.CopyRun(0, 0, g, 0, 1, -3); }, kLetters},
      {"FillRowRun whole row", [](CCellGrid& g) { g.FillRowRun(0, 1, 0x1E, 'x', 0); },
       {"ABC", "xxx", "GHI"}},
      {"FillRowRun past the edge", [](CCellGrid& g) { g.FillRowRun(1, 1, 0x1E, 'x', 5); },
       {"ABC", "Dxx", "GHI"}},
      {"FillColumnRun whole column", [](CCellGrid& g) { g.FillColumnRun(2, 0, 0x1E, 'z', 0); },
       {"ABz", "DEz", "GHz"}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case keeps them independent. Its width comes from the first line, so a
    // start needs at least one line and lines of equal length.
    CRowCellGrid grid(static_cast<int>(c.start[0].size()), static_cast<int>(c.start.size()));
    WriteGridText(grid, c.start);
    c.op(grid);
    EXPECT_EQ(ReadGridText(grid), c.expected);
  }
}

TEST(CellGridTest, WritesOutsideTheGridChangeNothing) {
  // Both axes need their own check: in a grid stored row after row, (3, 0) would otherwise land on
  // the first cell of row 1. The INT_MIN and INT_MAX cases would overflow if an index were worked
  // out before the check. InsertRow(3) is outside as well, since the lowest row that can be
  // inserted is 2.
  const std::vector<GridCase> cases = {
      {"SetCell left", [](CCellGrid& g) { g.SetCell(-1, 0, 0x4141); }, kLetters},
      {"SetCell right", [](CCellGrid& g) { g.SetCell(3, 0, 0x4141); }, kLetters},
      {"SetCell above", [](CCellGrid& g) { g.SetCell(0, -1, 0x4141); }, kLetters},
      {"SetCell below", [](CCellGrid& g) { g.SetCell(0, 3, 0x4141); }, kLetters},
      {"SetCellParts extremes", [](CCellGrid& g) { g.SetCellParts(INT_MIN, INT_MAX, 1, 1); },
       kLetters},
      {"setters far out",
       [](CCellGrid& g) {
         // Each of these calls is outside on one axis only, so a valid second coordinate must not
         // let it through.
         g.SetForeground(INT_MAX, 0, 1);
         g.SetBackground(0, INT_MIN, 1);
         g.StoreCharacter(-5, 1, 'x');
       },
       kLetters},
      {"InsertRow below", [](CCellGrid& g) { g.InsertRow(3); }, kLetters},
      {"InsertRow above", [](CCellGrid& g) { g.InsertRow(-1); }, kLetters},
      {"InsertRow INT_MIN", [](CCellGrid& g) { g.InsertRow(INT_MIN); }, kLetters},
      {"base InsertRow below", [](CCellGrid& g) { g.CCellGrid::InsertRow(3); }, kLetters},
      {"DeleteRow below", [](CCellGrid& g) { g.DeleteRow(3); }, kLetters},
      {"InsertColumn left", [](CCellGrid& g) { g.InsertColumn(-1); }, kLetters},
      {"DeleteColumn right", [](CCellGrid& g) { g.DeleteColumn(3); }, kLetters},
      {"FillRowRun outside", [](CCellGrid& g) { g.FillRowRun(0, 7, 0x1E, 'x', 0); }, kLetters},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRowCellGrid grid(3, 3);
    WriteGridText(grid, c.start);
    c.op(grid);
    EXPECT_EQ(ReadGridText(grid), c.expected);
  }
}

TEST(CellGridTest, ReadsOutsideTheGridGiveTheBlankParts) {
  CRowCellGrid grid(3, 2);
  // Filled with something other than blank, so that a read that wrapped round or stopped at the
  // edge would show up as 0x4E or 'X'.
  grid.Fill(0x4E, 'X');
  const std::vector<std::pair<int, int>> outside = {
      {-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}};
  for (auto [x, y] : outside) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    // The blank cell is a space with attribute 7, so its foreground is 7 and its background 0. The
    // getters for the parts must agree with the whole cell.
    EXPECT_EQ(grid.GetCell(x, y), kBlankCell);
    EXPECT_EQ(grid.GetAttribute(x, y), 7);
    EXPECT_EQ(grid.GetCharacter(x, y), 32);
    EXPECT_EQ(grid.GetForeground(x, y), 7);
    EXPECT_EQ(grid.GetBackground(x, y), 0);
  }
}

struct CharacterCase {
  // Wider than 16 bits on purpose: some rows pass bits above the low 16, which must be ignored.
  int ch;
  int startAttribute;
  int expectedAttribute;
  int expectedCharacter;
};

TEST(CellGridTest, SetCharacterFollowsTheKeepAndCutRules) {
  // The low 16 bits are taken as a signed number. 0x141 is 321, so it is cut to 0x41 and the
  // attribute is masked with 0x08: 0x1F leaves 0x08, 0x17 leaves 0. 0x8041 is negative, so it is
  // not 256 or more and leaves the attribute alone. 0xFFFF and 0x2FFFF both become -1, which keeps
  // the old character.
  const std::vector<CharacterCase> cases = {
      {0x141, 0x1F, 0x08, 0x41},    // 256 and more keep only the intensity bit
      {0x141, 0x17, 0x00, 0x41},
      {256, 0x1F, 0x08, 0x00},
      {0x7FFF, 0xFF, 0x08, 0xFF},   // the top of the signed 16-bit range still cuts
      {0x41, 0x1F, 0x1F, 0x41},
      {0x8041, 0x1F, 0x1F, 0x41},   // negative as 16 bits: stored, attribute left alone
      {0x10041, 0x1F, 0x1F, 0x41},  // only the low 16 bits count
      {0xFFFF, 0x1F, 0x1F, 'Z'},
      {-1, 0x1F, 0x1F, 'Z'},
      {0x2FFFF, 0x1F, 0x1F, 'Z'},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "ch 0x" << c.ch << " on 0x" << c.startAttribute);
    CRowCellGrid grid(2, 1);
    // 'Z' is in the cell beforehand, so a kept character can be told from a stored one.
    grid.SetCell(1, 0, MakeCell(c.startAttribute, 'Z'));
    grid.SetCharacter(1, 0, c.ch);
    EXPECT_EQ(grid.GetAttribute(1, 0), c.expectedAttribute);
    EXPECT_EQ(grid.GetCharacter(1, 0), c.expectedCharacter);
    // The neighbour must stay blank, which shows that the write went to one cell.
    EXPECT_EQ(grid.GetCell(0, 0), kBlankCell);
  }
}

struct AttributeCase {
  const char* name;
  std::function<void(CCellGrid&)> op;
  int expectedAttribute;
};

TEST(CellGridTest, ColourSettersKeepOnMinusOneAndTruncate) {
  // Every case starts from attribute 0x07.
  const std::vector<AttributeCase> cases = {
      {"SetAttribute", [](CCellGrid& g) { g.SetAttribute(0, 0, 0x1E); }, 0x1E},
      {"SetAttribute truncates", [](CCellGrid& g) { g.SetAttribute(0, 0, 0x1A5); }, 0xA5},
      {"SetAttribute -1", [](CCellGrid& g) { g.SetAttribute(0, 0, -1); }, 0x07},
      {"SetForeground", [](CCellGrid& g) { g.SetForeground(0, 0, 0x1F); }, 0x0F},
      {"SetForeground 0xFFFF", [](CCellGrid& g) { g.SetForeground(0, 0, 0xFFFF); }, 0x07},
      {"SetBackground", [](CCellGrid& g) { g.SetBackground(0, 0, 0x1F); }, 0xF7},
      {"SetBackground -1", [](CCellGrid& g) { g.SetBackground(0, 0, -1); }, 0x07},
      {"StoreForeground", [](CCellGrid& g) { g.StoreForeground(0, 0, 0x1F); }, 0x0F},
      {"StoreBackground", [](CCellGrid& g) { g.StoreBackground(0, 0, 0x1F); }, 0xF7},
      // The attribute is set first, so a large character then cuts it.
      {"SetCellParts", [](CCellGrid& g) { g.SetCellParts(0, 0, 0x1E, 0x141); }, 0x08},
      {"Fill", [](CCellGrid& g) { g.Fill(0x1E, 0x141); }, 0x08},
  };
  for (const AttributeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid is blank, which is where the starting attribute 0x07 comes from.
    CRowCellGrid grid(1, 1);
    c.op(grid);
    EXPECT_EQ(grid.GetAttribute(0, 0), c.expectedAttribute);
  }
}

TEST(CellGridTest, SetCellStoresBothBytesAsTheyAre) {
  CRowCellGrid grid(2, 2);
  // A whole cell has no keep value: 0xFFFF is stored here, although the setters for single parts
  // take it as -1.
  grid.SetCell(1, 1, 0xFFFF);
  EXPECT_EQ(grid.GetAttribute(1, 1), 0xFF);
  EXPECT_EQ(grid.GetCharacter(1, 1), 0xFF);
  // 0x41 is the character and 0x4E the attribute, whose halves are foreground 14 and background 4.
  grid.SetCell(0, 1, 0x414E);
  EXPECT_EQ(grid.GetCell(0, 1), 0x414E);
  EXPECT_EQ(grid.GetForeground(0, 1), 14);
  EXPECT_EQ(grid.GetBackground(0, 1), 4);
}

TEST(CellGridTest, ResizeBlanksEverythingButKeepsCurrentAttribute) {
  CRowCellGrid grid(4, 3);
  grid.Fill(0x4E, 'X');
  grid.currentAttribute = 0x1E;
  EXPECT_EQ(grid.Resize(4, 3), 1);  // the same size still drops the content
  EXPECT_TRUE(AllBlank(grid));
  EXPECT_EQ(grid.currentAttribute, 0x1E);

  // A negative width becomes 0 while the height is still taken. No cell is left, so the read of
  // (0, 0) below is an outside read and gives the blank.
  grid.Resize(-3, 5);
  EXPECT_EQ(grid.width, 0);
  EXPECT_EQ(grid.height, 5);
  EXPECT_EQ(grid.GetCell(0, 0), kBlankCell);
}

TEST(CellGridTest, SwapDimensionsGivesABlankGridOfTheExchangedSize) {
  CRowCellGrid grid(80, 25);
  grid.Fill(0x4E, 'X');
  grid.currentAttribute = 0x1E;
  grid.SwapDimensions();
  EXPECT_EQ(grid.width, 25);
  EXPECT_EQ(grid.height, 80);
  EXPECT_TRUE(AllBlank(grid));
  EXPECT_EQ(grid.currentAttribute, 0x1E);
  // (24, 79) is the last cell of 25 by 80 but lies outside 80 by 25, where the write would be
  // dropped and the read would give the blank.
  grid.SetCell(24, 79, 0x4141);  // the storage really has the new shape
  EXPECT_EQ(grid.GetCell(24, 79), 0x4141);
}

TEST(CellGridTest, GetRowAndPutRowWithCountZeroCoverExactlyTheWidth) {
  CRowCellGrid grid(3, 2);
  WriteGridText(grid, {"ABC", "..."});
  // One cell longer than the row. The last 0x1234 must survive, which shows that a count of 0
  // reads three cells and no more.
  std::vector<cell> buffer(4, 0x1234);
  grid.GetRow(0, 0, buffer.data(), 0);
  EXPECT_EQ(buffer, (std::vector<cell>{MakeCell(0x1E, 'A'), MakeCell(0x1E, 'B'),
                                       MakeCell(0x1E, 'C'), 0x1234}));
  // Three cells are written, so the marker in the fourth does not matter here.
  grid.PutRow(0, 1, buffer.data(), 0);
  EXPECT_EQ(ReadGridText(grid), (Lines{"ABC", "ABC"}));
}

TEST(CellGridTest, CopyFromTakesSizeAndCells) {
  CRowCellGrid src(2, 3);
  WriteGridText(src, {"ab", "cd", "ef"});
  // Different from the source in both width and height, so the copy has to resize first.
  CRowCellGrid dst(5, 1);
  dst.currentAttribute = 0x4E;
  dst.CopyFrom(src);
  EXPECT_EQ(ReadGridText(dst), (Lines{"ab", "cd", "ef"}));
  // The current attribute belongs to the target and does not come over with the cells.
  EXPECT_EQ(dst.currentAttribute, 0x4E);

  dst.CopyFrom(dst);  // copying a grid onto itself must not blank it
  EXPECT_EQ(ReadGridText(dst), (Lines{"ab", "cd", "ef"}));
}

// A grid whose character store shouts: every composite that writes characters must go
// through the virtual primitive and so shout as well.
class ShoutingGrid : public CRowCellGrid {
 public:
  using CRowCellGrid::CRowCellGrid;
  // Small letters lie 32 above the capitals in ASCII, so 'q' (113) becomes 'Q' (81); other codes
  // pass unchanged. The base version is called by its full name, as a plain call would come back
  // here without end.
  void StoreCharacter(int x, int y, int ch) override {
    CRowCellGrid::StoreCharacter(x, y, (ch >= 'a' && ch <= 'z') ? ch - 32 : ch);
  }
};

TEST(CellGridTest, CompositesReachCellsOnlyThroughThePrimitives) {
  ShoutingGrid grid(3, 2);
  grid.Fill(0x1E, 'q');
  EXPECT_EQ(ReadGridText(grid), (Lines{"QQQ", "QQQ"}));

  // A plain grid, so its 'x' stays small. A capital in the target can then only come from the
  // target's own StoreCharacter.
  CRowCellGrid lower(3, 1);
  lower.FillRowRun(0, 0, 0x1E, 'x', 0);
  // Fills the lower row with "XXX"; the run after it replaces only the first cell of the upper
  // row, giving "XQQ".
  grid.CopyBlock(0, 0, lower, 0, 1, 3, 1);
  grid.CopyRun(0, 0, lower, 0, 0, 1);
  EXPECT_EQ(ReadGridText(grid), (Lines{"XQQ", "XXX"}));

  CRowCellGrid mixed(2, 1);
  mixed.FillRowRun(0, 0, 0x1E, 'm', 0);
  // CopyFrom goes through the primitive too: a direct copy of the stored cells would leave "mm".
  // The grid also shrinks from 3 by 2 to 2 by 1.
  grid.CopyFrom(mixed);
  EXPECT_EQ(ReadGridText(grid), (Lines{"MM"}));
}

}  // namespace
