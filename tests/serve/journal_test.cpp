// quorvel --serve killed with kill -9 and started again on the same file, as a user
// would find it: the changes made since the last save come back from the journal beside
// the file, the file is written at once, and one server at a time serves it.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/test_participant.h"
#include "serve/headless_process.h"
#include "session_record/session_record_reader.h"
#include "support/read_whole_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// 3 x 2 cells as a binary file holds them: character, then attribute.
Bytes Binary(const std::vector<cell>& cells) {
  Bytes out;
  for (cell c : cells) {
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

TEST(ServerJournal, AServerKilledStartsAgainWhereItWas) {
  CTempDir dir;
  const std::string file = dir.Path("pic.bin");
  const std::string journal = dir.Path(".pic.bin.quorvel-journal");
  const QStringList args = {QString::fromStdString(file), "--width", "3"};
  {
    std::ofstream(file, std::ios::binary).write("a\x01" "b\x02" "c\x03" "d\x04" "e\x05" "f\x06", 12);
  }
  const std::vector<cell> start = {MakeCell(1, 'a'), MakeCell(2, 'b'), MakeCell(3, 'c'),
                                   MakeCell(4, 'd'), MakeCell(5, 'e'), MakeCell(6, 'f')};
  const Bytes greeting = Join({SizeRecord(3, 2), CellsRecord({0, 0, 3, 2}, start)});
  const Bytes first = CellsRecord({0, 0, 1, 1}, {MakeCell(0x1F, 'Q')});
  const Bytes second = CellsRecord({2, 1, 3, 2}, {MakeCell(0x4E, 'R')});
  {
    CHeadlessProcess server;
    const unsigned port = server.Start(args);
    ASSERT_NE(port, 0u) << server.FirstLine().constData();
    CTestParticipant p(port);
    ASSERT_TRUE(p.WaitForReceived(greeting.size()));
    // Each is in the journal (the picture it began with, then each change) once it was
    // applied: a process killed now loses none of them.
    const auto journalHolds = [&](std::size_t entries) {
      return PumpUntil([&] {
        CSessionRecordReader reader;
        return reader.ReadFile(journal) && reader.Entries().size() == entries;
      });
    };
    p.Send(first);
    ASSERT_TRUE(journalHolds(2));
    p.Send(second);
    ASSERT_TRUE(journalHolds(3));
    EXPECT_EQ(server.Stop(SIGKILL), -1);
  }
  // Killed before any save: the file is as it was.
  EXPECT_EQ(ReadWholeFile<Bytes>(file), Binary(start));

  std::vector<cell> now = start;
  now[0] = MakeCell(0x1F, 'Q');
  now[5] = MakeCell(0x4E, 'R');
  CHeadlessProcess again;
  const unsigned port = again.Start(args);
  ASSERT_NE(port, 0u) << again.FirstLine().constData();
  EXPECT_TRUE(again.WaitForError("restored 2 changes made after the last save\n")) << again.ErrorSaid().constData();
  // Saved at once, before it listened.
  EXPECT_EQ(ReadWholeFile<Bytes>(file), Binary(now));
  CTestParticipant q(port);
  const Bytes restored = Join({SizeRecord(3, 2), CellsRecord({0, 0, 3, 2}, now)});
  ASSERT_TRUE(q.WaitForReceived(restored.size()));
  EXPECT_EQ(q.Received(), restored);

  // One server at a time: a second on the same file is refused before it listens.
  CHeadlessProcess other;
  EXPECT_EQ(other.Start(args), 0u);
  EXPECT_TRUE(other.WaitForError("is in use by another server")) << other.ErrorSaid().constData();
  other.Process().waitForFinished(10000);  // false when it has ended already
  ASSERT_EQ(other.Process().state(), QProcess::NotRunning);
  EXPECT_EQ(other.Process().exitCode(), 1);

  // Ended well: the file holds everything and nothing else is left beside it.
  EXPECT_EQ(again.Stop(SIGTERM), 0);
  EXPECT_EQ(ReadWholeFile<Bytes>(file), Binary(now));
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.Root()), fs::directory_iterator()),
            std::vector<fs::path>{file});
}

// A file that is not there is written at the start: a server killed in its first
// seconds starts again from it and its journal, not from a blank picture.
TEST(ServerJournal, ANewFileIsWrittenAtTheStart) {
  CTempDir dir;
  const std::string file = dir.Path("new.bin");
  CHeadlessProcess server;
  const unsigned port = server.Start({QString::fromStdString(file), "--width", "4"});
  ASSERT_NE(port, 0u);
  EXPECT_EQ(ReadWholeFile<Bytes>(file).size(), 2u * 4 * 200);
  CTestParticipant p(port);
  ASSERT_TRUE(p.WaitForReceived(12 + 20 + 2 * 4 * 200));
  p.Send(CellsRecord({3, 199, 4, 200}, {MakeCell(0x4E, '!')}));
  ASSERT_TRUE(PumpUntil([&] {
    CSessionRecordReader reader;
    return reader.ReadFile(dir.Path(".new.bin.quorvel-journal")) && reader.Entries().size() == 2;
  }));
  EXPECT_EQ(server.Stop(SIGKILL), -1);
  CHeadlessProcess again;
  ASSERT_NE(again.Start({QString::fromStdString(file), "--width", "4"}), 0u);
  EXPECT_TRUE(again.WaitForError("restored 1 change made after the last save\n")) << again.ErrorSaid().constData();
  const Bytes saved = ReadWholeFile<Bytes>(file);
  ASSERT_EQ(saved.size(), 2u * 4 * 200);
  EXPECT_EQ(saved[saved.size() - 2], '!');
  EXPECT_EQ(again.Stop(SIGTERM), 0);
}

}  // namespace
