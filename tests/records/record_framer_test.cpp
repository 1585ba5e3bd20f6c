// The server's framer hands on whole records only, however the bytes arrive.

#include <gtest/gtest.h>

#include "records/record_framer.h"
#include "support/test_participant.h"

namespace {

// The empty rectangle {1, 1, 1, 1} has no cells, yet it is a complete record and is handed on.
TEST(RecordFramer, HandsOnWholeRecordsHoweverTheBytesArrive) {
  const Bytes records = Join({CellsRecord({0, 0, 2, 2}, {1, 2, 3, 4}), InsertRowRecord(3),
                              CellsRecord({1, 1, 1, 1}, {})});
  // REC_SIZE and tag 7 cost their tags; the size's fields (5 and 6) are read as tags.
  const Bytes stream = Join({records, SizeRecord(5, 6), Bytes{7, 0, 0, 0}});
  // Pieces of 1, 3 and 7 bytes cut through the four-byte fields, so the framer must carry a part
  // of a record from one Feed to the next.
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
    SCOPED_TRACE(piece);
    CRecordFramer framer(4, 4);
    Bytes whole;
    std::vector<std::size_t> sizes;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      const std::size_t n = std::min(piece, stream.size() - at);
      const auto result = framer.Feed(stream.data() + at, n, whole);
      ASSERT_EQ(result.status, CRecordFramer::Status::kContinue);
      ASSERT_EQ(result.consumed, n);
      // The records take 28, 8 and 20 bytes: five fields of four bytes plus four cells of two, a
      // tag and a row, and five fields with no cells. So the output may only ever measure 0, 28,
      // 36 or 56.
      sizes.push_back(whole.size());
    }
    EXPECT_EQ(whole, records);
    EXPECT_TRUE(framer.IsBetweenRecords());
    // Nothing is handed on before its record is complete.
    for (std::size_t s : sizes) EXPECT_TRUE(s == 0 || s == 28 || s == 36 || s == 56) << s;
  }
}

// The terminate tag is counted as consumed, four bytes after the first record, but is not copied
// to the output. The same framer then takes the rest of the stream.
TEST(RecordFramer, StopsAtATerminateAndGoesOnAfterIt) {
  const Bytes first = InsertRowRecord(1);
  const Bytes stream = Join({first, TerminateRecord(), InsertRowRecord(2)});
  CRecordFramer framer(4, 4);
  Bytes whole;
  auto result = framer.Feed(stream.data(), stream.size(), whole);
  EXPECT_EQ(result.status, CRecordFramer::Status::kTerminated);
  EXPECT_EQ(result.consumed, first.size() + 4);
  EXPECT_EQ(whole, first);
  result = framer.Feed(stream.data() + result.consumed, stream.size() - result.consumed, whole);
  EXPECT_EQ(result.status, CRecordFramer::Status::kContinue);
  EXPECT_EQ(whole, Join({first, InsertRowRecord(2)}));
}

TEST(RecordFramer, RefusesARectangleOffThePictureBeforeAnyCell) {
  const Bytes good = InsertRowRecord(0);
  // 4 x 4 cells would fit; 5 columns do not.
  Bytes stream = Join({good, CellsRecord({0, 0, 5, 1}, {})});
  CRecordFramer framer(4, 4);
  Bytes whole;
  auto result = framer.Feed(stream.data(), stream.size(), whole);
  // The record carries no cells, so the refusal must come from the rectangle alone: its right edge
  // is 5 on a picture 4 wide.
  EXPECT_EQ(result.status, CRecordFramer::Status::kRejected);
  EXPECT_EQ(whole, good);
  result = framer.Feed(good.data(), good.size(), whole);
  // A refusal lasts: even a good record is then rejected with nothing consumed.
  EXPECT_EQ(result.status, CRecordFramer::Status::kRejected);
  EXPECT_EQ(result.consumed, 0u);
}

}  // namespace
