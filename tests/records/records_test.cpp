// The byte layout of the records and the incremental decoder, without any socket.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "records/record_decoder.h"
#include "records/record_encoder.h"
#include "records/records.h"
#include "record_log.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = CRecordDecoder::Status;
using Role = CRecordDecoder::Role;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Int(std::int32_t v) {
  Bytes b;
  CRecordEncoder::AppendInt(b, v);
  return b;
}

Bytes Cells(CellRect rect, cell first = 0x0100) {
  Bytes b;
  cell next = first;
  CRecordEncoder::AppendCells(b, rect, [&next](int, int) { return next++; });
  return b;
}

struct Decoded {
  std::vector<std::string> events;
  Status status;
  std::size_t consumed;
};

Decoded DecodeAll(const Bytes& bytes, Role role = Role::kClient) {
  CRecordLog log;
  CRecordDecoder decoder(log, role);
  const CRecordDecoder::Result r = decoder.Feed(bytes.data(), bytes.size());
  return {log.events, r.status, r.consumed};
}

// --- Layout ---------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  Bytes encoded;
  Bytes expected;
};

class RecordLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RecordLayout, EncodesByteForByte) { EXPECT_EQ(GetParam().encoded, GetParam().expected); }

Bytes Encoded(void (*append)(Bytes&)) {
  Bytes b;
  append(b);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RecordLayout,
    ::testing::Values(
        LayoutCase{"size_80x200", Encoded([](Bytes& b) { CRecordEncoder::AppendSize(b, 80, 200); }),
                   {0x01, 0, 0, 0, 0x50, 0, 0, 0, 0xC8, 0, 0, 0}},
        LayoutCase{"one_cell",
                   Encoded([](Bytes& b) {
                     CRecordEncoder::AppendCells(b, CellRect{5, 2, 6, 3},
                                                 [](int, int) { return MakeCell(0x1F, 0x41); });
                   }),
                   {0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x06, 0, 0, 0, 0x03, 0, 0, 0,
                    0x1F, 0x41}},
        LayoutCase{"insert_row_10",
                   Encoded([](Bytes& b) { CRecordEncoder::AppendInsertRow(b, 10); }),
                   {0x04, 0, 0, 0, 0x0A, 0, 0, 0}},
        LayoutCase{"terminate", Encoded([](Bytes& b) { CRecordEncoder::AppendTerminate(b); }),
                   {0, 0, 0, 0}},
        // The editing code may hand a rectangle over the wrong way round.
        LayoutCase{"reversed_rect_normalised",
                   Encoded([](Bytes& b) {
                     CRecordEncoder::AppendCells(b, CellRect{6, 3, 5, 2},
                                                 [](int, int) { return MakeCell(0x1F, 0x41); });
                   }),
                   {0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x06, 0, 0, 0, 0x03, 0, 0, 0,
                    0x1F, 0x41}},
        LayoutCase{"empty_rect_is_20_bytes",
                   Encoded([](Bytes& b) {
                     CRecordEncoder::AppendCells(b, CellRect{4, 1, 4, 9},
                                                 [](int, int) -> cell { return 0; });
                   }),
                   {0x02, 0, 0, 0, 0x04, 0, 0, 0, 0x01, 0, 0, 0, 0x04, 0, 0, 0, 0x09, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordLayout, CellsGoRowByRowLeftToRight) {
  Bytes b;
  CRecordEncoder::AppendCells(b, CellRect{1, 1, 3, 3}, [](int x, int y) {
    return static_cast<cell>(x * 16 + y);
  });
  ASSERT_EQ(b.size(), kCellsHeaderBytes + 4 * kCellBytes);
  const Bytes cells(b.begin() + kCellsHeaderBytes, b.end());
  EXPECT_EQ(cells, (Bytes{0x11, 0, 0x21, 0, 0x12, 0, 0x22, 0}));
}

TEST(RecordLayout, GreetingSizes) {
  for (auto [w, h, total] : {std::tuple{1, 1, 34u}, std::tuple{80, 200, 32032u}}) {
    Bytes b;
    CRecordEncoder::AppendSize(b, w, h);
    CRecordEncoder::AppendCells(b, CellRect{0, 0, w, h}, [](int, int) { return kBlankCell; });
    EXPECT_EQ(b.size(), total) << w << "x" << h;
  }
}

// --- Decoding -------------------------------------------------------------------------

// A stream with one of everything a client may meet, ending in a terminate.
Bytes MixedStream() {
  Bytes b;
  CRecordEncoder::AppendSize(b, 3, 2);
  b = Concat({b, Cells({0, 0, 3, 2}, 0x2007), Int(3)});
  CRecordEncoder::AppendInsertRow(b, 1);
  // Written by hand: the encoder would put the rectangle the right way round.
  const Bytes reversed = Concat({Int(REC_CELLS), Int(2), Int(5), Int(1), Int(4)});
  b = Concat({b, Cells({7, 7, 7, 9}), reversed, Int(5)});
  b = Concat({b, Cells({1, 0, 2, 1}, 0x1F41)});
  CRecordEncoder::AppendTerminate(b);
  return b;
}

const std::vector<std::string> kMixedEvents = {
    "size 3 2",
    "begin 0 0 3 2",
    "cell 0 0 8199",
    "cell 1 0 8200",
    "cell 2 0 8201",
    "cell 0 1 8202",
    "cell 1 1 8203",
    "cell 2 1 8204",
    "end 0 0 3 2",
    "tag 3",
    "insert 1",
    "begin 7 7 7 9",
    "end 7 7 7 9",
    // A rectangle the wrong way round reads no cells.
    "begin 2 5 1 4",
    "end 2 5 1 4",
    "tag 5",
    "begin 1 0 2 1",
    "cell 1 0 8001",
    "end 1 0 2 1",
    "terminate",
};

TEST(RecordDecoder, BurstIsHandledInOneCall) {
  const Bytes stream = MixedStream();
  const Decoded d = DecodeAll(stream);
  EXPECT_EQ(d.events, kMixedEvents);
  EXPECT_EQ(d.status, Status::kTerminated);
  EXPECT_EQ(d.consumed, stream.size());
}

// Wherever an arrival ends, even inside a field, the decoder has acted on everything
// complete so far and picks up exactly where it stopped.
TEST(RecordDecoder, SplitAtEveryByteGivesTheSameEvents) {
  const Bytes stream = MixedStream();
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    CRecordLog log;
    CRecordDecoder decoder(log, Role::kClient);
    const auto first = decoder.Feed(stream.data(), split);
    ASSERT_EQ(first.consumed, split) << split;
    const std::size_t eventsAfterFirst = log.events.size();
    const auto second = decoder.Feed(stream.data() + split, stream.size() - split);
    EXPECT_EQ(log.events, kMixedEvents) << "split at " << split;
    EXPECT_EQ(second.status, split == stream.size() ? Status::kContinue : Status::kTerminated);
    // Cells before the split were delivered before the rest arrived.
    if (split == kSizeRecordBytes + kCellsHeaderBytes + 2 * kCellBytes + 1) {
      EXPECT_EQ(log.events[eventsAfterFirst - 1], "cell 1 0 8200");
    }
  }
}

// A handler that asks for a pause after every record: each Feed stops between records,
// and feeding the rest again goes on exactly where it stopped.
TEST(RecordDecoder, APauseStopsBetweenRecordsAndTheRestFollows) {
  struct CPausingLog : CRecordLog {
    bool ShouldPause() const override { return events.size() > seen; }
    std::size_t seen = 0;
  };
  const Bytes stream = MixedStream();
  CPausingLog log;
  CRecordDecoder decoder(log, Role::kClient);
  std::size_t pos = 0, pauses = 0;
  for (int guard = 0; pos < stream.size() && guard < 1000; ++guard) {
    const auto r = decoder.Feed(stream.data() + pos, stream.size() - pos);
    pos += r.consumed;
    if (r.status != Status::kPaused) break;
    ++pauses;
    EXPECT_TRUE(decoder.IsBetweenRecords());
    EXPECT_GT(r.consumed, 0u);
    log.seen = log.events.size();
  }
  EXPECT_EQ(log.events, kMixedEvents);
  EXPECT_EQ(pos, stream.size());
  EXPECT_GE(pauses, 8u);
}

TEST(RecordDecoder, ByteByByte) {
  const Bytes stream = MixedStream();
  CRecordLog log;
  CRecordDecoder decoder(log, Role::kClient);
  for (std::uint8_t byte : stream) decoder.Feed(&byte, 1);
  EXPECT_EQ(log.events, kMixedEvents);
}

TEST(RecordDecoder, TerminateStopsTheBurstAndLeavesTheRest) {
  Bytes stream;
  CRecordEncoder::AppendInsertRow(stream, 2);
  CRecordEncoder::AppendTerminate(stream);
  const std::size_t terminateEnd = stream.size();
  CRecordEncoder::AppendInsertRow(stream, 3);

  CRecordLog log;
  CRecordDecoder decoder(log, Role::kServer);
  auto r = decoder.Feed(stream.data(), stream.size());
  EXPECT_EQ(r.status, Status::kTerminated);
  EXPECT_EQ(r.consumed, terminateEnd);
  EXPECT_EQ(log.events, (std::vector<std::string>{"insert 2", "terminate"}));
  // A server goes on reading the same connection at its next arrival.
  EXPECT_TRUE(decoder.IsBetweenRecords());
  r = decoder.Feed(stream.data() + terminateEnd, stream.size() - terminateEnd);
  EXPECT_EQ(r.status, Status::kContinue);
  EXPECT_EQ(log.events.back(), "insert 3");
}

TEST(RecordDecoder, UnassignedTagsCostFourBytes) {
  const Bytes stream = Concat({Int(3), Int(5), Int(-7), Int(4), Int(9)});
  EXPECT_EQ(DecodeAll(stream).events,
            (std::vector<std::string>{"tag 3", "tag 5", "tag -7", "insert 9"}));
}

// A server acts on no REC_SIZE: it takes the tag alone and reads the fields as tags.
TEST(RecordDecoder, ServerReadsSizeFieldsAsTags) {
  Bytes stream;
  CRecordEncoder::AppendSize(stream, 80, 4);
  CRecordEncoder::AppendInsertRow(stream, 6);
  const Decoded d = DecodeAll(stream, Role::kServer);
  EXPECT_EQ(d.events, (std::vector<std::string>{"tag 1", "tag 80", "insert 4", "tag 6"}));
}

struct SizeCase {
  std::int32_t width;
  std::int32_t height;
  bool accepted;
};

class RecordDecoderSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RecordDecoderSize, BoundsThePicture) {
  const SizeCase c = GetParam();
  Bytes stream;
  CRecordEncoder::AppendSize(stream, c.width, c.height);
  CRecordEncoder::AppendInsertRow(stream, 0);

  CRecordLog log;
  CRecordDecoder decoder(log, Role::kClient);
  const auto r = decoder.Feed(stream.data(), stream.size());
  if (c.accepted) {
    EXPECT_EQ(r.status, Status::kContinue);
    EXPECT_EQ(log.events.size(), 2u);
  } else {
    EXPECT_EQ(r.status, Status::kProtocolError);
    EXPECT_EQ(r.consumed, kSizeRecordBytes);
    EXPECT_TRUE(log.events.empty());
    // Nothing more is read from a peer that announced an impossible picture.
    EXPECT_EQ(decoder.Feed(stream.data(), stream.size()).status, Status::kProtocolError);
    EXPECT_TRUE(log.events.empty());
  }
}

constexpr auto kMax = static_cast<std::int32_t>(kMaxPictureCells);
// The tallest one-column picture a peer may announce.
constexpr std::int32_t kMaxTallRows = 2 * 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDecoderSize,
    ::testing::Values(SizeCase{80, 200, true}, SizeCase{0, 0, true},
                      SizeCase{65535, 1024, true}, SizeCase{8192, 8192, true},
                      SizeCase{-1, 10, false}, SizeCase{10, -1, false},
                      // Every row is an allocation: a tall, narrow picture is bounded by
                      // its rows as well as its cells.
                      SizeCase{1, kMax, false}, SizeCase{1, kMaxTallRows, true},
                      SizeCase{1, kMaxTallRows + 1, false}, SizeCase{0, kMax, false},
                      SizeCase{0, kMaxTallRows, true},
                      SizeCase{INT32_MIN, INT32_MIN, false}, SizeCase{8192, 8193, false},
                      SizeCase{65536, 65536, false}, SizeCase{INT32_MAX, INT32_MAX, false},
                      // No cells, but no picture a user can make is that long either.
                      SizeCase{kMax + 1, 0, false}, SizeCase{0, INT32_MAX, false}));

// Rectangles at the ends of the 32-bit range neither wrap the cell count nor the column.
TEST(RecordDecoder, ExtremeRectanglesDoNotOverflow) {
  {
    const Bytes stream = Concat({Int(REC_CELLS), Int(INT32_MIN), Int(INT32_MIN), Int(INT32_MAX),
                                 Int(INT32_MAX), Bytes{1, 0, 2, 0}});
    const Decoded d = DecodeAll(stream);
    EXPECT_EQ(d.status, Status::kContinue);
    EXPECT_EQ(d.events, (std::vector<std::string>{
                            "begin -2147483648 -2147483648 2147483647 2147483647",
                            "cell -2147483648 -2147483648 1", "cell -2147483647 -2147483648 2"}));
  }
  {
    const Bytes stream =
        Concat({Cells({INT32_MAX - 1, INT32_MAX - 2, INT32_MAX, INT32_MAX}), Int(4), Int(1)});
    const Decoded d = DecodeAll(stream);
    EXPECT_EQ(d.events,
              (std::vector<std::string>{"begin 2147483646 2147483645 2147483647 2147483647",
                                        "cell 2147483646 2147483645 256",
                                        "cell 2147483646 2147483646 257",
                                        "end 2147483646 2147483645 2147483647 2147483647",
                                        "insert 1"}));
  }
}

// Runs of cells against one cell at a time: random streams of REC_CELLS (rows wider than
// one run, rectangles off the picture, reversed and empty ones) fed in random pieces.
// Every run lies on one row inside its rectangle and starts where the last one ended;
// spelled out cell by cell, the events equal those of a byte-at-a-time decoding.
class CRunLog : public CRecordLog {
 public:
  void OnCellsBegin(const CellRect& r) override {
    rect = r;
    nextX = r.left;
    nextY = r.top;
    CRecordLog::OnCellsBegin(r);
  }
  void OnCellRun(int x, int y, const cell* cells, int count) override {
    ++runs;
    EXPECT_GE(count, 1);
    EXPECT_EQ(x, nextX);
    EXPECT_EQ(y, nextY);
    EXPECT_GE(y, rect.top);
    EXPECT_LT(y, rect.bottom);
    EXPECT_LE(std::int64_t{x} + count, rect.right);
    nextX = x + count;
    if (nextX == rect.right) {
      nextX = rect.left;
      ++nextY;
    }
    CRecordLog::OnCellRun(x, y, cells, count);  // the default: each cell to OnCell
  }
  void OnCellRows(const CellRect& rows, const cell* cells) override {
    ++blocks;
    EXPECT_EQ(nextX, rect.left);
    EXPECT_EQ(rows.left, rect.left);
    EXPECT_EQ(rows.right, rect.right);
    EXPECT_EQ(rows.top, nextY);
    EXPECT_GE(rows.bottom - rows.top, 2);
    EXPECT_LE(rows.bottom, rect.bottom);
    blockRows += rows.bottom - rows.top;
    CRecordLog::OnCellRows(rows, cells);  // the default: each row to OnCellRun
  }
  CellRect rect;
  std::int64_t nextX = 0, nextY = 0;
  int runs = 0, blocks = 0, blockRows = 0;
};

TEST(RecordDecoder, RunsMatchCellByCellDecoding) {
  std::mt19937 random(17);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 30; ++round) {
    Bytes stream;
    for (int k = pick(1, 5); k > 0; --k) {
      const int left = pick(-700, 50), top = pick(-3, 3);
      CellRect rect{left, top, left + pick(-2, 1300), top + pick(-1, 4)};
      if (pick(0, 3) == 0) CRecordEncoder::AppendInsertRow(stream, pick(0, 9));
      // As it came, maybe the wrong way round (the encoder would put that right).
      for (std::int32_t v : {REC_CELLS, rect.left, rect.top, rect.right, rect.bottom})
        CRecordEncoder::AppendInt(stream, v);
      if (rect.right > rect.left && rect.bottom > rect.top)
        for (std::int64_t n = std::int64_t{rect.right - rect.left} * (rect.bottom - rect.top); n > 0; --n)
          CRecordEncoder::AppendCell(stream, static_cast<cell>(random()));
    }
    SCOPED_TRACE(::testing::Message() << "round " << round << ", " << stream.size() << " bytes");
    CRecordLog oneByOne;
    CRecordDecoder plain(oneByOne, Role::kClient);
    for (std::uint8_t byte : stream) plain.Feed(&byte, 1);

    CRunLog runs;
    CRecordDecoder decoder(runs, Role::kClient);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(stream.size() - at, static_cast<std::size_t>(pick(1, 3000)));
      ASSERT_EQ(decoder.Feed(stream.data() + at, n).consumed, n);
      at += n;
    }
    EXPECT_EQ(runs.events, oneByOne.events);
    EXPECT_TRUE(decoder.IsBetweenRecords());
  }
}

// What has arrived goes over in as few calls as the handler's buffer allows: whole rows
// together, a long row in runs.
TEST(RecordDecoder, WholeRowsComeTogetherAndLongRowsInRuns) {
  const Bytes stream = Cells(CellRect{0, 0, 80, 200});
  CRunLog log;
  CRecordDecoder decoder(log, Role::kClient);
  decoder.Feed(stream.data(), stream.size());
  // 2048 cells at most at once: 25 rows of 80, eight times.
  EXPECT_EQ(log.blocks, 8);
  EXPECT_EQ(log.blockRows, 200);
  const Bytes wide = Cells(CellRect{-3, 0, 2997, 2});  // 3000 columns: 2048 + 952
  CRunLog wideLog;
  CRecordDecoder wideDecoder(wideLog, Role::kClient);
  wideDecoder.Feed(wide.data(), wide.size());
  EXPECT_EQ(wideLog.blocks, 0);
  EXPECT_EQ(wideLog.runs, 2 * 2);
}

// The encoder's row-at-a-time form writes the same bytes as the cell-at-a-time one.
TEST(RecordLayout, RowsEncodeAsCellByCell) {
  std::mt19937 random(23);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto value = [](int x, int y) { return static_cast<cell>(x * 40503 + y * 9973); };
  for (int round = 0; round < 40; ++round) {
    const CellRect rect{pick(-50, 50), pick(-50, 50), pick(-50, 50), pick(-50, 50)};
    Bytes byCell = Int(12345);  // after other bytes, as in a burst
    Bytes byRow = byCell;
    CRecordEncoder::AppendCells(byCell, rect, value);
    CRecordEncoder::AppendCellRows(
        byRow, rect,
        [&](int x, int y, cell* cells, int count) {
          for (int i = 0; i < count; ++i) cells[i] = value(x + i, y);
        },
        value);
    EXPECT_EQ(byRow, byCell) << rect.left << "," << rect.top << " - " << rect.right << "," << rect.bottom;
  }
}

}  // namespace
