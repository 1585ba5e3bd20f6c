#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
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
#include "view/png_export.h"
#include "support/same_cells.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Cells(CellRect rect, cell value) {
  Bytes out;
  CRecordEncoder::AppendCells(out, rect, [value](int, int) { return value; });
  return out;
}

// A session recorded from a hub as the server applies it, with the server's picture
// after each burst.
struct RecordedSession {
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
    bytes = ReadAll(path);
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
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].kind, SessionRecord::Kind::picture);
  CSessionPlayer player(reader);
  // The last burst at each moment is what the picture shows then; played forward and back.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < session.after.size(); ++k) {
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
  for (std::size_t cut = lastStart; cut < session.bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    CSessionRecordReader reader;
    ASSERT_TRUE(reader.Parse(Bytes(session.bytes.begin(), session.bytes.begin() + static_cast<long>(cut)), "cut"));
    ASSERT_EQ(reader.Entries().size(), whole.Entries().size() - 1);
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
  EXPECT_EQ(ReadAll(session.path), session.bytes);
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
  ASSERT_TRUE(reader.Parse(ReadAll(dir.Path("r")), "r"));
  CSessionPlayer player(reader);
  EXPECT_TRUE(SameCells(player.At(UINT64_MAX), final));
}

TEST(SessionFrames, OneFramePerMomentSpedUpWithLongPausesShortened) {
  struct Case {
    std::vector<std::uint64_t> moments;
    unsigned speed;
    std::size_t maxFrames;
    std::vector<SessionFrame> frames;
  };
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
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The chunks of a PNG: type and data.
std::vector<std::pair<std::string, Bytes>> Chunks(const Bytes& png) {
  std::vector<std::pair<std::string, Bytes>> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t size = BigEndian(&png[at]);
    chunks.emplace_back(std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8),
                        Bytes(png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + size)));
    at += 12 + size;
  }
  return chunks;
}

Bytes Inflate(const Bytes& data) {
  Bytes out(1 << 20);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, data.data(), data.size()), Z_OK);
  out.resize(size);
  return out;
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
    Bytes data;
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
      shown.push_back({BigEndian(&data[4]), BigEndian(&data[8]), BigEndian(&data[12]), BigEndian(&data[16]), {}});
    }
    if (type == "IDAT" && !shown.empty()) shown.back().data.insert(shown.back().data.end(), data.begin(), data.end());
    if (type == "fdAT") {
      EXPECT_EQ(BigEndian(data.data()), expectSequence++);
      shown.back().data.insert(shown.back().data.end(), data.begin() + 4, data.end());
    }
  }
  ASSERT_GT(frames.size(), 1u);
  EXPECT_EQ(frameCount, frames.size());
  ASSERT_EQ(shown.size(), frames.size());
  EXPECT_LT(shown.back().width, imageWidth);  // a later frame holds only what changed
  picture.grid->CopyFrom(*session.after.back());
  Bytes still;
  for (const auto& [type, data] : Chunks(CPngExport::Encode(picture)))
    if (type == "IDAT") still.insert(still.end(), data.begin(), data.end());
  const Bytes want = Inflate(still);  // lines of a filter byte and RGB pixels
  const std::size_t line = 1 + 3 * std::size_t{imageWidth};
  Bytes canvas(want.size(), 0);
  for (const Frame& f : shown) {
    const Bytes pixels = Inflate(f.data);
    const std::size_t frameLine = 1 + 3 * std::size_t{f.width};
    ASSERT_EQ(pixels.size(), frameLine * f.height);
    for (std::uint32_t j = 0; j < f.height; ++j)
      std::memcpy(&canvas[(f.y + j) * line + 1 + 3 * f.x], &pixels[j * frameLine + 1], 3 * std::size_t{f.width});
  }
  EXPECT_EQ(canvas, want);
}

}  // namespace
