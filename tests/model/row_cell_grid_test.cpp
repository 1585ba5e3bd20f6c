// The row-buffer storage: its layout, its reallocation and its row-moving InsertRow.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid_text.h"
#include "model/row_cell_grid.h"

namespace {

TEST(RowCellGridTest, NewGridIsBlankWithAttributeSeven) {
  CRowCellGrid grid(80, 200);
  EXPECT_EQ(grid.width, 80);
  EXPECT_EQ(grid.height, 200);
  EXPECT_EQ(grid.currentAttribute, 7);
  ASSERT_EQ(grid.rows.size(), 200u);
  EXPECT_TRUE(AllBlank(grid));
}

// Negative sizes are clamped to zero. On the empty grid a write and a row insertion must do
// nothing, and a read outside gives the blank cell.
TEST(RowCellGridTest, NegativeSizeMakesAnEmptyGrid) {
  CRowCellGrid grid(-4, -1);
  EXPECT_EQ(grid.width, 0);
  EXPECT_EQ(grid.height, 0);
  EXPECT_TRUE(grid.rows.empty());
  grid.SetCell(0, 0, 0x4141);
  grid.InsertRow(0);
  EXPECT_EQ(grid.GetCell(0, 0), kBlankCell);
}

TEST(RowCellGridTest, RowBufferHoldsAttributeThenCharacter) {
  CRowCellGrid grid(3, 2);
  grid.SetCell(2, 1, MakeCell(0x4E, 0xB1));
  // Column x takes bytes 2x and 2x + 1 of its row, so column 2 sits at 4 and 5. An untouched cell
  // holds attribute 7 and a space, 32.
  EXPECT_EQ(grid.rows[1][4], 0x4E);
  EXPECT_EQ(grid.rows[1][5], 0xB1);
  EXPECT_EQ(grid.rows[0][0], 7);
  EXPECT_EQ(grid.rows[0][1], 32);
}

TEST(RowCellGridTest, ResizeReallocatesAndBlanksEachTime) {
  CRowCellGrid grid(80, 200);
  // The repeated 80 by 300 shows that resizing to the current size blanks the grid too. With 0 by
  // 3 the three rows remain but hold no cells, so the corner (-1, 2) is off the grid and reads as
  // blank.
  const std::vector<std::pair<int, int>> sizes = {{40, 10}, {80, 300}, {80, 300}, {0, 3}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    // Filled before each resize so that any cell carried over would show.
    grid.Fill(0x4E, 'X');
    grid.Resize(w, h);
    EXPECT_EQ(grid.width, w);
    EXPECT_EQ(grid.height, h);
    EXPECT_EQ(grid.rows.size(), static_cast<size_t>(h));
    EXPECT_TRUE(AllBlank(grid));
    // The corner cell is writable: the buffers have the new width.
    grid.SetCell(w - 1, h - 1, 0x4141);
    EXPECT_EQ(grid.GetCell(w - 1, h - 1), w > 0 ? 0x4141 : kBlankCell);
  }
}

TEST(RowCellGridTest, InsertRowMatchesTheCellByCellVersion) {
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    CRowCellGrid fast(4, 5);
    CRowCellGrid slow(4, 5);
    const std::vector<std::string> start = {"abcd", "efgh", "ijkl", "mnop", "qrst"};
    WriteGridText(fast, start);
    WriteGridText(slow, start);
    fast.InsertRow(row);
    // The qualified name bypasses virtual dispatch and runs the base class's version on the same
    // kind of grid, which serves as the reference result.
    slow.CCellGrid::InsertRow(row);
    EXPECT_EQ(ReadGridText(fast), ReadGridText(slow));
    EXPECT_EQ(fast.rows.size(), 5u);
  }
}

TEST(RowCellGridTest, InsertRowOnASingleRowBlanksIt) {
  CRowCellGrid grid(2, 1);
  WriteGridText(grid, {"ab"});
  grid.InsertRow(0);
  EXPECT_EQ(ReadGridText(grid), (std::vector<std::string>{".."}));
}

TEST(RowCellGridTest, CreateGridMakesAnIndependentBlankGrid) {
  CRowCellGrid grid(80, 200);
  grid.Fill(0x4E, 'X');
  std::unique_ptr<CCellGrid> made = grid.CreateGrid(25, 80);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<CRowCellGrid*>(made.get()), nullptr);
  EXPECT_EQ(made->width, 25);
  EXPECT_EQ(made->height, 80);
  EXPECT_TRUE(AllBlank(*made));

  // Each grid is written at a place the other is then read from, so shared row buffers would be
  // noticed.
  made->SetCell(0, 0, 0x4141);
  grid.SetCell(1, 0, 0x4242);
  EXPECT_EQ(grid.GetCell(0, 0), MakeCell(0x4E, 'X'));
  EXPECT_EQ(made->GetCell(1, 0), kBlankCell);
}

// Stores cells its own way (through the primitives), so its rows are moved cell by cell.
class CCellByCellGrid : public CRowCellGrid {
 public:
  using CRowCellGrid::CRowCellGrid;
  // Forwards unchanged, so both grids store the same cells; the override exists only to make
  // IsPlain return false for this type.
  void StoreAttribute(int x, int y, int attr) override { CRowCellGrid::StoreAttribute(x, y, attr); }
};

TEST(RowCellGridTest, RowRunsMatchTheCellByCellVersionsOnAndOffTheGrid) {
  // The fixed seed repeats the same sequence on each run with a given standard library, so a
  // failing round can be reproduced.
  std::mt19937 random(7);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  CRowCellGrid fast(13, 5);
  CCellByCellGrid plain(13, 5);
  ASSERT_TRUE(CRowCellGrid::IsPlain(fast));
  ASSERT_FALSE(CRowCellGrid::IsPlain(plain));
  for (int round = 0; round < 2000; ++round) {
    // The ranges go past every edge of the 13 by 5 grid: runs may start left of it, end right of
    // it, miss it entirely, or have a zero or negative count. The largest count, 30, still fits
    // the buffers of 40.
    const int x = pick(-20, 20), y = pick(-2, 6), count = pick(-2, 30);
    SCOPED_TRACE(::testing::Message() << "x " << x << " y " << y << " count " << count);
    // The filler 0x1234 exposes an output entry that one version writes and the other leaves
    // alone.
    std::vector<cell> in(40), outFast(40, 0x1234), outPlain(40, 0x1234);
    for (cell& c : in) c = static_cast<cell>(pick(0, 0xFFFF));
    // Odd rounds only read, against the contents left by earlier writes.
    if (round % 2 == 0) {
      fast.PutRow(x, y, in.data(), count);
      plain.PutRow(x, y, in.data(), count);
    }
    fast.GetRow(x, y, outFast.data(), count);
    plain.GetRow(x, y, outPlain.data(), count);
    ASSERT_EQ(outFast, outPlain);
    // The whole grid is compared, not just the run, to catch writes that land elsewhere.
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 13; ++c) ASSERT_EQ(fast.GetCell(c, r), plain.GetCell(c, r));
  }
}

}  // namespace
