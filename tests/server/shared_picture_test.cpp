// The server's copy of the picture and the greeting it shares: a greeting taken keeps the
// picture as it was, whatever changes after, and the next one holds every change.

#include <gtest/gtest.h>

#include <sys/uio.h>

#include <random>

#include "model/row_cell_grid.h"
#include "records/grid_applier.h"
#include "support/test_participant.h"
#include "records/record_decoder.h"
#include "server/greeting.h"
#include "server/shared_picture.h"

namespace {

Bytes Sent(const CGreeting& greeting) {
  Bytes out;
  std::size_t offset = 0;
  while (offset < greeting.Size()) {
    iovec pieces[2];
    const int n = greeting.Gather(offset, pieces, 2);
    for (int i = 0; i < n; ++i) {
      const auto* p = static_cast<const std::uint8_t*>(pieces[i].iov_base);
      out.insert(out.end(), p, p + pieces[i].iov_len);
      offset += pieces[i].iov_len;
    }
  }
  return out;
}

Bytes Expected(const CCellGrid& grid) {
  std::vector<cell> cells;
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) cells.push_back(grid.GetCell(x, y));
  return Join({SizeRecord(grid.width, grid.height), CellsRecord({0, 0, grid.width, grid.height}, cells)});
}

TEST(SharedPicture, AGreetingKeepsThePictureAsItWasAndTheNextHoldsEveryChange) {
  CRowCellGrid grid(3, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) grid.SetCell(x, y, MakeCell(x + 4 * y, 'a' + y));
  CSharedPicture picture(grid);
  CRecordDecoder decoder(picture, CRecordDecoder::Role::kServer);
  const auto before = picture.Greeting();
  EXPECT_EQ(picture.Greeting(), before);  // the same one until a change
  const Bytes original = Expected(grid);
  ASSERT_EQ(Sent(*before), original);

  struct Change {
    Bytes record;
    void (*apply)(CRowCellGrid&);
  };
  const Change changes[] = {
      {CellsRecord({1, 1, 3, 2}, {0x1F41, 0x2F42}),
       [](CRowCellGrid& g) { g.SetCell(1, 1, 0x1F41), g.SetCell(2, 1, 0x2F42); }},
      {InsertRowRecord(0), [](CRowCellGrid& g) { g.InsertRow(0); }},
      {InsertRowRecord(4), [](CRowCellGrid&) {}},  // below the picture: nothing
      {CellsRecord({0, 3, 1, 4}, {0x7043}), [](CRowCellGrid& g) { g.SetCell(0, 3, 0x7043); }},
  };
  std::vector<std::shared_ptr<const CGreeting>> held{before};
  std::vector<Bytes> heldBytes{original};
  for (const Change& change : changes) {
    decoder.Feed(change.record.data(), change.record.size());
    change.apply(grid);
    const auto now = picture.Greeting();
    EXPECT_EQ(Sent(*now), Expected(grid));
    held.push_back(now);
    heldBytes.push_back(Expected(grid));
  }
  // Every greeting still being sent is as it was taken.
  for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(Sent(*held[i]), heldBytes[i]) << i;
  CRowCellGrid copy(1, 1);
  held.back()->CopyTo(copy);
  EXPECT_EQ(Expected(copy), Expected(grid));
}

// Records of every shape leave the server's copy as they leave a plain grid: runs long and
// short, rectangles reaching off any edge, inserted rows in and out of the picture, with
// greetings holding rows now and then so that changes land on copies.
TEST(SharedPicture, TakesEveryRecordAsAPlainGridDoes) {
  std::mt19937 random(7);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  CRowCellGrid grid(50, 9);
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) grid.SetCell(x, y, static_cast<cell>(random()));
  CSharedPicture picture(grid);
  CGridApplier plain(&grid);
  CRecordDecoder toPicture(picture, CRecordDecoder::Role::kServer);
  CRecordDecoder toGrid(plain, CRecordDecoder::Role::kServer);
  std::vector<std::shared_ptr<const CGreeting>> held;
  for (int round = 0; round < 300; ++round) {
    Bytes record;
    if (round % 10 == 9) {
      record = InsertRowRecord(pick(-1, 10));
    } else {
      const int left = pick(-20, 55), top = pick(-3, 10);
      const CellRect rect{left, top, left + pick(1, 70), top + pick(1, 4)};
      std::vector<cell> cells(static_cast<std::size_t>((rect.right - rect.left) * (rect.bottom - rect.top)));
      for (cell& c : cells) c = static_cast<cell>(random());
      record = CellsRecord(rect, cells);
    }
    if (round % 7 == 0) held.push_back(picture.Greeting());
    toPicture.Feed(record.data(), record.size());
    toGrid.Feed(record.data(), record.size());
  }
  EXPECT_EQ(Sent(*picture.Greeting()), Expected(grid));
}

}  // namespace
