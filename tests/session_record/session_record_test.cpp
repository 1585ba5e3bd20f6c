#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/record_encoder.h"
#include "server/relay_hub.h"
#include "server/session_recorder.h"
#include "session_record/session_frames.h"
#include "session_record/session_player.h"
#include "session_record/session_record_reader.h"
#include "support/temp_dir.h"
#include "support/read_whole_file.h"
#include "view_renderer/png_export.h"
#include "support/same_cells.h"
#include "support/session_record_bytes.h"
#include "support/png_decoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The rectangle is half-open: {1, 1, 3, 2} fills x 1 and 2 of row 1. The callback ignores its
// position, so each cell gets the same value.
Bytes Cells(CellRect rect, cell value) {
  Bytes out;
  CRecordEncoder::AppendCells(out, rect, [value](int, int) { return value; });
  return out;
}

// A session recorded from a hub as the server applies it, with the server's picture
// after each burst.
struct RecordedSession {
  // Members are initialized in declaration order and the path is made from the directory, so the
  // directory has to stay first.
  CTempDir dir;
  std::string path = dir.Path("session.qrec");
  std::vector<std::unique_ptr<CRowCellGrid>> after;  // the server's picture after burst k
  Bytes bytes;

  RecordedSession() {
    CRowCellGrid start(6, 4);
    start.SetCell(0, 0, MakeCell(0x1F, 'S'));
    CRelayHub hub(start);
    // A second between changes, so that each is a moment of its own.
    std::uint64_t clock = 0;
    CSessionRecorder recorder(CSessionRecordWriter::kDefaultBound, [&clock] { return (clock++) * 1000; });
    std::string error;
    EXPECT_TRUE(recorder.Open(path, error)) << error;
    hub.SetObserver(&recorder);
    const std::vector<Bytes> bursts = {
        Cells({1, 1, 3, 2}, MakeCell(0x4E, 'a')),
        Join(Cells({0, 3, 6, 4}, MakeCell(0x02, 'b')), InsertRow(1)),
        Cells({5, 0, 6, 4}, MakeCell(0x70, 'c')),
        Join(SizeTag(), Cells({2, 2, 3, 3}, MakeCell(0x07, 'd'))),
    };
    int sender = 0;
    for (const Bytes& burst : bursts) {
      hub.Relay(&sender, burst);
      after.push_back(std::make_unique<CRowCellGrid>(0, 0));
      hub.CopyPicture(*after.back());
    }
    hub.SetObserver(nullptr);
    recorder.Flush();
    EXPECT_EQ(recorder.Error(), "");
    bytes = ReadWholeFile<Bytes>(path);
  }
  static Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  static Bytes InsertRow(int row) {
    Bytes out;
    CRecordEncoder::AppendInsertRow(out, row);
    return out;
  }
  // A size at a server is a tag alone: the fields after it are read as tags.
  static Bytes SizeTag() {
    Bytes out;
    CRecordEncoder::AppendInt(out, 1);
    return out;
  }
};

TEST(SessionRecord, PlaysTheServersPictureAtEveryMomentAndAtTheEnd) {
  RecordedSession session;
  CSessionRecordReader reader;
  ASSERT_TRUE(reader.Parse(session.bytes, "session.qrec")) << reader.Error();
  EXPECT_EQ(reader.Note(), "");
  const auto& entries = reader.Entries();
  // The starting picture plus four bursts. Burst k is therefore entry k + 1, which is the shift in
  // the indexes below.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].kind, SessionRecord::Kind::picture);
  CSessionPlayer player(reader);
  // The last burst at each moment is what the picture shows then; played forward and back.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < session.after.size(); ++k) {
      // Entries may share a millisecond, and then the picture shows the last of them. If entries 2
      // and 3 had the same time, k = 1 would move on to 2. The bound keeps last + 2 at 4 or less,
      // the final entry.
      std::size_t last = k;
      while (last + 1 < session.after.size() && entries[last + 2].ms == entries[k + 1].ms) ++last;
      EXPECT_TRUE(SameCells(player.At(entries[k + 1].ms), *session.after[last])) << "burst " << k;
    }
  }
  EXPECT_TRUE(SameCells(player.At(player.Duration()), *session.after.back()));
}

TEST(SessionRecord, AFileCutInsideItsLastEntryPlaysUpToTheEntryBefore) {
  RecordedSession session;
  CSessionRecordReader whole;
  ASSERT_TRUE(whole.Parse(session.bytes, "whole"));
  const std::size_t lastStart =
      static_cast<std::size_t>(whole.Entries().back().records - session.bytes.data()) - SessionRecord::kEntryHeaderBytes;
  // The cuts run from the first byte of the last entry's header to one byte short of the whole
  // file, so both a partial header and partial records are tried.
  for (std::size_t cut = lastStart; cut < session.bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    CSessionRecordReader reader;
    ASSERT_TRUE(reader.Parse(Bytes(session.bytes.begin(), session.bytes.begin() + static_cast<long>(cut)), "cut"));
    ASSERT_EQ(reader.Entries().size(), whole.Entries().size() - 1);
    // A cut exactly between two entries looks like a complete, shorter record and earns no note;
    // one byte more leaves a fragment the reader must mention.
    EXPECT_EQ(reader.Note().empty(), cut == lastStart);
    CSessionPlayer player(reader);
    EXPECT_TRUE(SameCells(player.At(UINT64_MAX), *session.after[session.after.size() - 2]));
  }
}

TEST(SessionRecord, RefusesWhatIsNoRecordOrComesFromALaterVersion) {
  RecordedSession session;
  Bytes future = session.bytes;
  future[8] = 3;
  CSessionRecordReader reader;
  EXPECT_FALSE(reader.Parse(future, "later.qrec"));
  EXPECT_EQ(reader.Error(), "later.qrec is a session record of version 3; this version of Quorvel plays versions 1 to 2 only");
  EXPECT_TRUE(reader.Entries().empty());
  EXPECT_FALSE(reader.Parse(Bytes{'Q', 'R', 'E'}, "short"));
  EXPECT_EQ(reader.Error(), "short is not a session record");
  // An existing record is never written over.
  CSessionRecorder again;
  std::string error;
  EXPECT_FALSE(again.Open(session.path, error));
  EXPECT_NE(error.find("already holds something"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile<Bytes>(session.path), session.bytes);
}

TEST(SessionRecord, AFullWriterSkipsToTheWholePictureInsteadOfGoingWrong) {
  CTempDir dir;
  CRowCellGrid start(4, 2);
  CRelayHub hub(start);
  // Room for nothing beyond the entry being written: bursts are left out while it waits.
  CSessionRecorder recorder(1);
  std::string error;
  ASSERT_TRUE(recorder.Open(dir.Path("r"), error));
  hub.SetObserver(&recorder);
  int sender = 0;
  for (int i = 0; i < 200; ++i) hub.Relay(&sender, Cells({i % 4, i % 2, i % 4 + 1, i % 2 + 1}, MakeCell(i & 0xFF, 'x')));
  recorder.Flush();
  // Once the writer has room again the next burst brings the whole picture along.
  hub.Relay(&sender, Cells({0, 0, 1, 1}, MakeCell(0x11, 'z')));
  hub.Relay(&sender, Cells({1, 0, 2, 1}, MakeCell(0x12, 'y')));
  hub.SetObserver(nullptr);
  recorder.Flush();
  CRowCellGrid final(0, 0);
  hub.CopyPicture(final);
  CSessionRecordReader reader;
  ASSERT_TRUE(reader.Parse(ReadWholeFile<Bytes>(dir.Path("r")), "r"));
  CSessionPlayer player(reader);
  EXPECT_TRUE(SameCells(player.At(UINT64_MAX), final));
  // The bursts left out still count: the picture in their place says the place it is at.
  const auto& entries = reader.Entries();
  ASSERT_LT(entries.size(), 203u);
  EXPECT_EQ(entries.front().place, 0u);
  EXPECT_EQ(entries.back().place, 202u);
  for (std::size_t k = 1; k < entries.size(); ++k)
    EXPECT_TRUE(entries[k].place == entries[k - 1].place + 1 || entries[k].kind == SessionRecord::Kind::picture) << k;
}

// A session that changes size: every resize is a whole picture at its new size, so the
// player follows the sizes and keeps the cells outside the first one. The last resize
// keeps the size, which a change entry would have misread (its width, 2, is a tag).
TEST(SessionRecord, AResizedSessionPlaysAtEachSize) {
  CTempDir dir;
  CRowCellGrid start(80, 200);
  CRelayHub hub(start);
  hub.SetResizeRate(100, 100);  // resized at will, not at a person's pace
  std::uint64_t clock = 0;
  CSessionRecorder recorder(CSessionRecordWriter::kDefaultBound, [&clock] { return (clock++) * 1000; });
  std::string error;
  ASSERT_TRUE(recorder.Open(dir.Path("r"), error)) << error;
  hub.SetObserver(&recorder);
  int sender = 0;
  std::vector<std::unique_ptr<CRowCellGrid>> after;
  const auto step = [&](auto&& change) {
    change();
    after.push_back(std::make_unique<CRowCellGrid>(0, 0));
    hub.CopyPicture(*after.back());
  };
  const struct {
    int width, height;
  } sizes[] = {{100, 50}, {120, 60}, {2, 4}, {2, 4}};
  step([&] { hub.Relay(&sender, Cells({79, 199, 80, 200}, MakeCell(0x1F, 'a'))); });
  for (const auto& size : sizes) {
    step([&] { ASSERT_EQ(hub.Resize(&sender, size.width, size.height), CRelayHub::Resized::kDone); });
    step([&] { hub.Relay(&sender, Cells({size.width - 1, size.height - 1, size.width, size.height}, MakeCell(0x2E, 'z'))); });
  }
  hub.SetObserver(nullptr);
  recorder.Flush();
  CSessionRecordReader reader;
  ASSERT_TRUE(reader.ReadFile(dir.Path("r"))) << reader.Error();
  const auto& entries = reader.Entries();
  ASSERT_EQ(entries.size(), after.size() + 1);
  CSessionPlayer player(reader);
  for (std::size_t k = 0; k < after.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(entries[k + 1].kind, k % 2 == 1 ? SessionRecord::Kind::picture : SessionRecord::Kind::change);
    EXPECT_EQ(entries[k + 1].place, k + 1);
    EXPECT_TRUE(SameCells(player.At(entries[k + 1].ms), *after[k]));
  }
  // Back to the start and forward again, from the last whole picture before.
  EXPECT_EQ(player.At(0).width, 80);
  EXPECT_TRUE(SameCells(player.At(entries[4].ms), *after[3]));
}

// The picture's display options travel in the record; one shown as a plain picture has
// no entry for them (its first entry is its picture), and a record of version 1, which
// never has one, still plays.
TEST(SessionRecord, CarriesThePicturesDisplayOptions) {
  CTempDir dir;
  CRowCellGrid start(3, 2);
  start.SetCell(1, 1, MakeCell(0xC7, 'b'));
  const SessionDisplay shown[] = {{}, {false, false, false}, {true, true, false}, {false, true, true}};
  for (const SessionDisplay& display : shown) {
    SCOPED_TRACE(display.Bits());
    const std::string path = dir.Path("d" + std::to_string(display.Bits()));
    {
      CRelayHub hub(start);
      CSessionRecorder recorder;
      std::string error;
      ASSERT_TRUE(recorder.Open(path, error, display)) << error;
      hub.SetObserver(&recorder);
      hub.SetObserver(nullptr);
      recorder.Flush();
    }
    const Bytes bytes = ReadWholeFile<Bytes>(path);
    ASSERT_GT(bytes.size(), SessionRecord::kHeaderBytes + 8u);
    EXPECT_EQ(bytes[SessionRecord::kHeaderBytes + 8], display.Bits() == 0 ? 0 : 2);
    CSessionRecordReader reader;
    ASSERT_TRUE(reader.Parse(bytes, "d")) << reader.Error();
    EXPECT_EQ(reader.Display().Bits(), display.Bits());
    EXPECT_EQ(reader.Display().iceColours, display.iceColours);
    CSessionPlayer player(reader);
    EXPECT_TRUE(SameCells(player.At(0), start));
    if (display.Bits() != 0) continue;
    Bytes first = bytes;
    first[8] = 1;
    ASSERT_TRUE(reader.Parse(first, "v1")) << reader.Error();
    EXPECT_EQ(reader.Note(), "");
    EXPECT_TRUE(reader.Display().iceColours);
  }
}

// What a player cannot begin with is refused, not played as a picture of nothing.
TEST(SessionRecord, RefusesARecordThatDoesNotBeginWithAPicture) {
  Bytes picture;
  CRecordEncoder::AppendSize(picture, 1, 1);
  const Bytes cells = Cells({0, 0, 1, 1}, MakeCell(7, 'x'));
  picture.insert(picture.end(), cells.begin(), cells.end());
  const Bytes header = {'Q', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A, 2, 0, 0, 0};
  const struct {
    const char* what;
    Bytes entries;
    std::string error;
  } cases[] = {
      {"no entry", {}, "r holds no picture"},
      {"a change first", RecordedSession::Join(RecordEntry(0, 1, cells), RecordEntry(5, 0, picture)), "r does not begin with a picture"},
      {"only a display entry", RecordEntry(0, 2, {1}), "r holds no picture"},
      {"a negative time first", RecordEntry(~std::uint64_t{0} - 999, 0, picture), "r is damaged at its first entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSessionRecordReader reader;
    EXPECT_FALSE(reader.Parse(RecordedSession::Join(header, c.entries), "r"));
    EXPECT_EQ(reader.Error(), c.error);
    EXPECT_TRUE(reader.Entries().empty());
  }
  // Later on, a negative time ends the playing there, as any damage does.
  CSessionRecordReader reader;
  ASSERT_TRUE(reader.Parse(RecordedSession::Join(header, RecordedSession::Join(RecordEntry(0, 0, picture), RecordEntry(~std::uint64_t{0}, 1, cells))), "r"));
  EXPECT_EQ(reader.Entries().size(), 1u);
  EXPECT_EQ(reader.Note(), "r is damaged after 1 entries; the rest is left out");
}

TEST(SessionFrames, OneFramePerMomentSpedUpWithLongPausesShortened) {
  struct Case {
    std::vector<std::uint64_t> moments;
    unsigned speed;
    std::size_t maxFrames;
    std::vector<SessionFrame> frames;
  };
  // In the second case the gap of 3,600,000 ms would be 360,000 at speed 10 and is capped at 1000.
  // The moment 3601050 is only 5 ms after its predecessor and is dropped, so 3601000 lasts until
  // 3601500: 500 / 10 = 50.
  const std::vector<Case> cases = {
      {{0}, 10, 100, {{0, CSessionFrames::kLastFrameMs}}},
      // 1 s becomes 100 ms; an hour's pause a second; 50 ms apart at speed 10 is too close.
      {{0, 1000, 3601000, 3601050, 3601500}, 10, 100, {{0, 100}, {1000, 1000}, {3601000, 50}, {3601500, 3000}}},
      // Too many: evenly spread, the first and the last kept.
      {{0, 1000, 2000, 3000, 4000}, 1, 3, {{0, 1000}, {2000, 1000}, {4000, 3000}}},
  };
  for (const Case& c : cases) {
    const auto frames = CSessionFrames::Plan(c.moments, c.speed, c.maxFrames);
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].ms, c.frames[i].ms) << i;
      EXPECT_EQ(frames[i].delayMs, c.frames[i].delayMs) << i;
    }
  }
}

std::uint32_t BigEndian(const std::uint8_t* p) {
  // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
  // int. The bytes 0, 0, 1, 44 give 300.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The chunks of a PNG: type and data.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& png) {
  std::vector<std::pair<std::string, Bytes>> chunks;
  // Starts past the eight-byte PNG signature. A chunk takes twelve bytes besides its data: length,
  // type and checksum. An IHDR with 13 bytes of data at 8 thus puts the next chunk at 33.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t size = BigEndian(&png[at]);
    chunks.emplace_back(std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8),
                        Bytes(png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + size)));
    at += 12 + size;
  }
  return chunks;
}

TEST(SessionRecord, TheAnimationsLastFrameIsTheServersFinalPicture) {
  RecordedSession session;
  CSessionRecordReader reader;
  ASSERT_TRUE(reader.Parse(session.bytes, "s"));
  CSessionPlayer player(reader);
  const auto frames = CSessionFrames::Plan(player.Moments(), 1, 100);
  CPicture picture(TheScreenMode(), 6, 4);
  Bytes apng;
  std::string error;
  ASSERT_TRUE(CPngExport::WriteAnimated(
      frames.size(),
      [&](std::size_t i, std::uint32_t& delay) -> const CCellGrid* {
        delay = frames[i].delayMs;
        picture.grid->CopyFrom(player.At(frames[i].ms));
        return picture.grid.get();
      },
      *picture.font, *picture.palette, RenderStyle::Of(picture),
      [&](const std::uint8_t* b, std::size_t n) {
        apng.insert(apng.end(), b, b + n);
        return true;
      },
      error))
      << error;
  // acTL, then per frame an fcTL with its data (IDAT for the first, numbered fdAT after),
  // each drawn over what the frames before left.
  struct Frame {
    std::uint32_t width, height, x, y;
  };
  std::vector<Frame> shown;
  std::uint32_t expectSequence = 0;
  std::uint32_t frameCount = 0;
  std::uint32_t imageWidth = 0;
  for (const auto& [type, data] : Chunks(apng)) {
    if (type == "IHDR") imageWidth = BigEndian(data.data());
    if (type == "acTL") frameCount = BigEndian(data.data());
    if (type == "fcTL") {
      EXPECT_EQ(BigEndian(data.data()), expectSequence++);
      shown.push_back({BigEndian(&data[4]), BigEndian(&data[8]), BigEndian(&data[12]), BigEndian(&data[16])});
    }
    if (type == "fdAT") {
      EXPECT_EQ(BigEndian(data.data()), expectSequence++);
    }
  }
  ASSERT_GT(frames.size(), 1u);
  EXPECT_EQ(frameCount, frames.size());
  ASSERT_EQ(shown.size(), frames.size());
  EXPECT_LT(shown.back().width, imageWidth);  // a later frame holds only what changed
  picture.grid->CopyFrom(*session.after.back());
  DecodedPng still, animation;
  ASSERT_EQ(DecodePng(CPngExport::Encode(picture), still), "");
  ASSERT_EQ(DecodePng(apng, animation), "");
  ASSERT_EQ(animation.frames.size(), shown.size());
  EXPECT_EQ(animation.frames.back().canvas, still.frames.front().canvas);
}

}  // namespace
