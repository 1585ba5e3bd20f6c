// The one applier of records to a grid: what it stores, clipped to the grid, on a plain
// grid and on one of another kind; what it tells the grid's own hooks; sizes put off and
// refused; the work it counts for a receiver that decodes in slices.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/row_cell_grid.h"
#include "records/grid_applier.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"
#include "records/records.h"
#include "support/counting_grid.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = CRecordDecoder::Status;

Bytes Cells(const CellRect& rect, cell value) {
  Bytes out;
  CRecordEncoder::AppendCells(out, rect, [value](int, int) { return value; });
  return out;
}

// A REC_CELLS as a peer may send it, whatever way round its rectangle.
Bytes CellsAsSent(const CellRect& rect) {
  Bytes out;
  for (std::int32_t v : {std::int32_t{REC_CELLS}, rect.left, rect.top, rect.right, rect.bottom})
    CRecordEncoder::AppendInt(out, v);
  return out;
}

Bytes Size(int width, int height) {
  Bytes out;
  CRecordEncoder::AppendSize(out, width, height);
  return out;
}

Bytes InsertRow(int row) {
  Bytes out;
  CRecordEncoder::AppendInsertRow(out, row);
  return out;
}

// A grid of its own that writes down what the applier tells it.
class CLoggingApplier : public CGridApplier {
 public:
  explicit CLoggingApplier(CCellGrid* grid) : CGridApplier(grid) {}
  std::string log;
  bool refuseSizes = false;

 protected:
  bool ResizeGrid(std::int32_t width, std::int32_t height) override {
    log += "size " + std::to_string(width) + "x" + std::to_string(height) + (refuseSizes ? " refused; " : "; ");
    return !refuseSizes && CGridApplier::ResizeGrid(width, height);
  }
  void InsertGridRow(std::int32_t row) override {
    log += "insert " + std::to_string(row) + "; ";
    CGridApplier::InsertGridRow(row);
  }
  void CellsApplied(const CellRect& r) override {
    log += "cells " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "; ";
  }
};

// Runs and blocks of rows stored at once against cells stored one by one, on the plain
// grid and on one that stores its own way: runs from off the left, off the right, past
// both, on rows above and below, and of every length up to wider than the picture.
TEST(GridApplier, RunsAndRowsStoreWhatTheirCellsWouldOneByOne) {
  std::mt19937 random(29);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (const bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain grid" : "grid of its own kind");
    CRowCellGrid plainGrid(37, 5);
    CCountingGrid ownGrid(37, 5);
    CCellGrid& grid = plain ? static_cast<CCellGrid&>(plainGrid) : ownGrid;
    CRowCellGrid expected(37, 5);
    CGridApplier applier(&grid);
    int stored = 0;
    auto expect = [&expected, &stored](std::int64_t x, int y, cell value) {
      if (x < 0 || x >= 37 || y < 0 || y >= 5) return;
      expected.SetCell(static_cast<int>(x), y, value);
      ++stored;
    };
    for (int round = 0; round < 300; ++round) {
      const int x = round % 50 == 0 ? INT_MAX - pick(0, 5) : pick(-60, 60);
      const int y = pick(-2, 6), count = pick(1, 100);
      std::vector<cell> cells(static_cast<std::size_t>(count));
      for (cell& c : cells) c = static_cast<cell>(random());
      applier.OnCellRun(x, y, cells.data(), count);
      for (int i = 0; i < count && std::int64_t{x} + i <= INT_MAX; ++i) expect(std::int64_t{x} + i, y, cells[i]);
    }
    // Blocks of whole rows, reaching off any edge.
    for (int round = 0; round < 100; ++round) {
      const int left = pick(-40, 40), top = pick(-6, 6);
      const CellRect rect{left, top, left + pick(1, 60), top + pick(1, 8)};
      std::vector<cell> cells(static_cast<std::size_t>((rect.right - rect.left) * (rect.bottom - rect.top)));
      for (cell& c : cells) c = static_cast<cell>(random());
      applier.OnCellRows(rect, cells.data());
      std::size_t i = 0;
      for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) expect(x, y, cells[i++]);
    }
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 37; ++x) ASSERT_EQ(grid.GetCell(x, y), expected.GetCell(x, y)) << x << "," << y;
    // Another kind of grid stores through its SetCell, and only what lands on it.
    EXPECT_EQ(ownGrid.setCalls, plain ? 0 : stored);
  }
}

// What the grid's hooks hear of each record on a 6 x 4 grid: a rectangle clipped to it,
// or nothing when none of it lands; a row inside it; every size.
TEST(GridApplier, TellsItsGridOfEachRecordClippedToIt) {
  const struct {
    const char* what;
    Bytes records;
    const char* heard;
  } cases[] = {
      {"inside", Cells({1, 1, 3, 2}, 0x1F41), "cells 1,1-3,2; "},
      {"off every edge", Cells({-2, -1, 9, 7}, 0x1F41), "cells 0,0-6,4; "},
      {"beside it", Cells({6, 0, 8, 2}, 0x1F41), ""},
      {"above it", Cells({0, -3, 2, 0}, 0x1F41), ""},
      {"empty", Cells({2, 2, 2, 3}, 0x1F41), ""},
      {"the wrong way round", CellsAsSent({3, 3, 1, 1}), ""},
      {"rows", [] {
         Bytes b;
         for (int row : {-1, 0, 3, 4, INT_MAX}) {
           const Bytes one = InsertRow(row);
           b.insert(b.end(), one.begin(), one.end());
         }
         return b;
       }(),
       "insert 0; insert 3; "},
      {"sizes", [] {
         Bytes b = Size(5, 2);
         const Bytes cells = Cells({4, 1, 6, 3}, 0x1F41);
         b.insert(b.end(), cells.begin(), cells.end());
         return b;
       }(),
       "size 5x2; cells 4,1-5,2; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRowCellGrid grid(6, 4);
    CLoggingApplier applier(&grid);
    CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
    EXPECT_EQ(decoder.Feed(c.records.data(), c.records.size()).status, Status::kContinue);
    EXPECT_EQ(applier.log, c.heard);
  }
}

// Put off, only the last of sizes that follow one another is made, before the cells that
// need it or at the end of the Feed; a size the grid cannot take leaves the applier
// unsound, for the caller to end the connection.
TEST(GridApplier, PutOffSizesAreMadeOnceWhenNeededAndARefusedOneIsUnsound) {
  Bytes stream = Size(3, 3);
  for (const Bytes& more : {Size(4, 2), Cells({0, 0, 1, 1}, 0x1F41), Size(2, 5), Size(2, 6)})
    stream.insert(stream.end(), more.begin(), more.end());
  for (const bool putOff : {false, true}) {
    SCOPED_TRACE(putOff ? "put off" : "at once");
    CRowCellGrid grid(6, 4);
    CLoggingApplier applier(&grid);
    if (putOff) applier.PutOffSizes();
    CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
    decoder.Feed(stream.data(), stream.size());
    EXPECT_EQ(applier.log, putOff ? "size 4x2; cells 0,0-1,1; size 2x6; "
                                  : "size 3x3; size 4x2; cells 0,0-1,1; size 2x5; size 2x6; ");
    EXPECT_EQ(applier.ResizesDone(), putOff ? 2 : 4);
    EXPECT_EQ(grid.width, 2);
    EXPECT_EQ(grid.height, 6);
    EXPECT_TRUE(applier.IsSound());
  }
  CRowCellGrid grid(6, 4);
  CLoggingApplier applier(&grid);
  applier.refuseSizes = true;
  applier.OnSize(3, 3);
  EXPECT_FALSE(applier.IsSound());
  EXPECT_EQ(grid.width, 6) << "the grid stays as it was";
}

// A slice stops between records once its work is done: a size costs what holding the
// new picture costs, an inserted row a row and its cells, any other record one.
TEST(GridApplier, ASliceOfWorkPausesTheDecoderBetweenRecords) {
  Bytes stream = Size(40, 30);
  for (const Bytes& more : {Cells({0, 0, 40, 30}, 0x1F41), InsertRow(2), Cells({0, 0, 1, 1}, 0x2F42)})
    stream.insert(stream.end(), more.begin(), more.end());
  CRowCellGrid grid(6, 4);
  CGridApplier applier(&grid);
  applier.PutOffSizes();
  CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
  std::vector<std::int64_t> slices;
  std::size_t pos = 0;
  for (int round = 0; round < 10 && pos < stream.size(); ++round) {
    applier.BeginSlice(50);
    const CRecordDecoder::Result r = decoder.Feed(stream.data() + pos, stream.size() - pos);
    pos += r.consumed;
    slices.push_back(applier.WorkSpent());
  }
  const std::int64_t size = 1 + PictureCost(40, 30);
  EXPECT_EQ(slices, (std::vector<std::int64_t>{size + 1, kRowCostCells + 40, 1}));
  EXPECT_EQ(grid.GetCell(0, 2), kBlankCell);
  EXPECT_EQ(grid.GetCell(0, 0), 0x2F42);
  EXPECT_EQ(grid.GetCell(39, 29), 0x1F41);
}

}  // namespace
