// A session kept on record by quorvel --serve --record and played back by --replay, as
// a user runs them: the picture --at the end is the one the server saved, the animation
// is written, and a record the program cannot play is refused with a message.

#include <gtest/gtest.h>

#include <QProcess>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/test_participant.h"
#include "serve/headless_process.h"
#include "server/listening_socket.h"
#include "session_server/session_server.h"
#include "support/session_record_bytes.h"
#include "support/temp_dir.h"
#include "support/read_whole_file.h"
#include "view_renderer/png_export.h"

namespace {

struct Outcome {
  int status;
  QByteArray err;
};

Outcome Quorvel(const QStringList& args) {
  QProcess process;
  process.start(CHeadlessProcess::Program(), args);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(5000);
    return {-1, {}};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError()};
}

TEST(RecordReplay, TheRecordPlaysToThePictureTheServerSaved) {
  CTempDir dir;
  const std::string picture = dir.Write("pic.bin", {'a', 1, 'b', 2, 'c', 3, 'd', 4, 'e', 5, 'f', 6});
  const QString record = QString::fromStdString(dir.Path("pic.qrec"));
  CHeadlessProcess server;
  const unsigned port = server.Start({QString::fromStdString(picture), "--width", "3", "--record", record});
  ASSERT_NE(port, 0u) << server.FirstLine().constData();
  const std::size_t greeting = 12 + 20 + 12;
  CTestParticipant a(port), b(port);
  ASSERT_TRUE(a.WaitForReceived(greeting));
  ASSERT_TRUE(b.WaitForReceived(greeting));
  const Bytes first = CellsRecord({1, 1, 2, 2}, {MakeCell(0x1F, 'Z')});
  const Bytes second = Join({InsertRowRecord(0), CellsRecord({0, 0, 3, 1}, {MakeCell(2, 'x'), MakeCell(3, 'y'), MakeCell(4, 'z')})});
  a.Send(first);
  ASSERT_TRUE(b.WaitForReceived(greeting + first.size()));
  b.Send(second);
  ASSERT_TRUE(a.WaitForReceived(greeting + second.size()));
  ASSERT_EQ(server.Stop(SIGTERM), 0);

  const std::string atEnd = dir.Path("end.bin");
  const Outcome at = Quorvel({"--replay", record, "--at", "999999", QString::fromStdString(atEnd)});
  EXPECT_EQ(at.status, 0) << at.err.constData();
  EXPECT_EQ(ReadWholeFile<Bytes>(atEnd), ReadWholeFile<Bytes>(picture));
  // At the start: the file as it was served.
  const std::string atStart = dir.Path("start.bin");
  EXPECT_EQ(Quorvel({"--replay", record, "--at", "0", QString::fromStdString(atStart)}).status, 0);
  EXPECT_EQ(ReadWholeFile<Bytes>(atStart), (Bytes{'a', 1, 'b', 2, 'c', 3, 'd', 4, 'e', 5, 'f', 6}));

  const std::string apng = dir.Path("session.png");
  const Outcome animated = Quorvel({"--replay", record, "--export-apng", QString::fromStdString(apng)});
  EXPECT_EQ(animated.status, 0) << animated.err.constData();
  const Bytes image = ReadWholeFile<Bytes>(apng);
  ASSERT_GT(image.size(), 8u);
  EXPECT_EQ(Bytes(image.begin() + 1, image.begin() + 4), (Bytes{'P', 'N', 'G'}));

  // Neither form, or both: a usage error.
  EXPECT_EQ(Quorvel({"--replay", record}).status, 2);
  EXPECT_EQ(Quorvel({"--replay", record, "--at", "1"}).status, 2);
  // A record is never written over: the server refuses before it listens.
  CHeadlessProcess again;
  EXPECT_EQ(again.Start({QString::fromStdString(picture), "--width", "3", "--record", record}, 10000), 0u);
}

TEST(RecordReplay, ARecordFromALaterVersionIsRefusedWithAMessage) {
  CTempDir dir;
  const std::string later = dir.Write("later.qrec", {'Q', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A, 7, 0, 0, 0});
  const Outcome run = Quorvel({"--replay", QString::fromStdString(later), "--at", "0", QString::fromStdString(dir.Path("o.bin"))});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.contains("is a session record of version 7; this version of Quorvel plays versions 1 to 2 only"))
      << run.err.constData();
}

// The record plays at every size the session took, and shows the picture as it was
// shown: bit 7 blinking here, so 8 backgrounds where a plain picture would have 16.
TEST(RecordReplay, PlaysAtEachSizeAndShownAsThePictureWas) {
  CTempDir dir;
  const QString record = QString::fromStdString(dir.Path("s.qrec"));
  CPicture picture(TheScreenMode(), 80, 200);
  picture.iceColours = false;
  picture.grid->SetCell(0, 0, MakeCell(0xC7, 'a'));
  CPicture end(TheScreenMode(), 0, 0);
  end.iceColours = false;
  {
    CSessionServer server(picture);
    SessionServerSettings settings;
    settings.address = "127.0.0.1";
    settings.record = record.toStdString();
    ASSERT_TRUE(server.Start(settings)) << server.Failure();
    CRelayHub& hub = server.Listening().Hub();
    int sender = 0;
    ASSERT_EQ(hub.Resize(&sender, 100, 50), CRelayHub::Resized::kDone);
    hub.Relay(&sender, CellsRecord({99, 49, 100, 50}, {MakeCell(0x9F, 'z')}));
    ASSERT_EQ(hub.Resize(&sender, 120, 60), CRelayHub::Resized::kDone);
    hub.Relay(&sender, CellsRecord({119, 59, 120, 60}, {MakeCell(0xE1, 'y')}));
    server.Stop();
    hub.CopyPicture(*end.grid);
  }
  ASSERT_EQ(end.grid->width, 120);
  ASSERT_EQ(end.grid->GetCharacter(99, 49), 'z');

  const std::string atEnd = dir.Path("end.png");
  const Outcome at = Quorvel({"--replay", record, "--at", "999", QString::fromStdString(atEnd)});
  ASSERT_EQ(at.status, 0) << at.err.constData();
  EXPECT_EQ(ReadWholeFile<Bytes>(atEnd), CPngExport::Encode(end));
  end.iceColours = true;
  EXPECT_NE(ReadWholeFile<Bytes>(atEnd), CPngExport::Encode(end));

  // The animation's canvas is the largest the picture was: 120 x 200 cells.
  const std::string apng = dir.Path("s.png");
  const Outcome animated = Quorvel({"--replay", record, "--export-apng", QString::fromStdString(apng)});
  ASSERT_EQ(animated.status, 0) << animated.err.constData();
  CPicture largest(TheScreenMode(), 120, 200);
  const Bytes want = CPngExport::Encode(largest);
  const Bytes image = ReadWholeFile<Bytes>(apng);
  ASSERT_GT(image.size(), 24u);
  EXPECT_EQ(Bytes(image.begin() + 16, image.begin() + 24), Bytes(want.begin() + 16, want.begin() + 24));  // IHDR's size
}

// What no picture can be played from is refused with a message, and OUT is not written.
TEST(RecordReplay, ARecordWithoutAPictureFirstWritesNoPicture) {
  CTempDir dir;
  const Bytes header = {'Q', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A, 1, 0, 0, 0};
  const Bytes picture = Join({SizeRecord(1, 1), CellsRecord({0, 0, 1, 1}, {MakeCell(7, 'x')})});
  const struct {
    const char* name;
    Bytes bytes;
    const char* error;
  } cases[] = {
      {"change.qrec", Join({header, RecordEntry(0, 1, CellsRecord({0, 0, 1, 1}, {MakeCell(7, 'y')})), RecordEntry(1, 0, picture)}),
       "change.qrec does not begin with a picture"},
      {"negative.qrec", Join({header, RecordEntry(~std::uint64_t{0} - 4999, 0, picture)}), "negative.qrec is damaged at its first entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, c.bytes);
    for (const bool there : {false, true}) {
      const std::string out = dir.Path(there ? "old.bin" : "new.bin");
      if (there) dir.Write("old.bin", {'o', 7});
      const Outcome run = Quorvel({"--replay", QString::fromStdString(path), "--at", "0", QString::fromStdString(out)});
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.err.contains(c.error)) << run.err.constData();
      EXPECT_EQ(std::filesystem::exists(out), there);
      if (there) {
        EXPECT_EQ(ReadWholeFile<Bytes>(out), (Bytes{'o', 7}));
      }
    }
  }
}

// A record that cannot be one is refused before the server listens: a FIFO would stop
// it until somebody read, a link to nothing would make the file it points to.
TEST(RecordReplay, RecordsOnlyIntoANewOrEmptyFile) {
  CTempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = dir.Path("link.qrec");
  ASSERT_EQ(::symlink(dir.Path("gone/target.qrec").c_str(), link.c_str()), 0);
  ASSERT_EQ(::symlink(dir.Path("target.qrec").c_str(), dir.Path("dangling.qrec").c_str()), 0);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {fifo, fifo + ": it is not a regular file"},
      {dir.Path("dangling.qrec"), dir.Path("dangling.qrec") + ": it is a symbolic link to a file that is not there"},
      {link, link + ": it is a symbolic link to a file that is not there"},
      {dir.Root().string(), dir.Root().string() + ": Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CHeadlessProcess server;
    EXPECT_EQ(server.Start({"--record", QString::fromStdString(c.path)}), 0u) << server.FirstLine().constData();
    EXPECT_TRUE(server.WaitForError(QByteArray::fromStdString("quorvel: the session could not be recorded to " + c.error)))
        << server.ErrorSaid().constData();
    server.Process().waitForFinished(10000);  // false when it has ended already
    ASSERT_EQ(server.Process().state(), QProcess::NotRunning);
    EXPECT_EQ(server.Process().exitCode(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path("target.qrec")));
}

// A disk that fills during the session (here: a limit on the size of the server's
// files) is told at once, and the session goes on.
TEST(RecordReplay, ARecordThatCannotBeWrittenIsToldAtOnce) {
  CTempDir dir;
  const std::string record = dir.Path("s.qrec");
  CHeadlessProcess server;
  // The header and the 80 x 200 picture fit; the first large change does not.
  server.LimitFileSize(40000);
  const unsigned port = server.Start({"--record", QString::fromStdString(record)});
  ASSERT_NE(port, 0u) << server.FirstLine().constData();
  CTestParticipant a(port), b(port);
  const std::size_t greeting = 12 + 20 + 32000;
  ASSERT_TRUE(a.WaitForReceived(greeting));
  ASSERT_TRUE(b.WaitForReceived(greeting));
  const Bytes large = CellsRecord({0, 0, 80, 60}, std::vector<cell>(80 * 60, MakeCell(0x1E, '#')));
  a.Send(large);
  EXPECT_TRUE(server.WaitForError(QByteArray::fromStdString("quorvel: the session could not be recorded to " + record +
                                                             ": File too large\n")))
      << server.ErrorSaid().constData();
  EXPECT_EQ(server.Process().state(), QProcess::Running);
  const Bytes edit = CellsRecord({1, 1, 2, 2}, {MakeCell(0x1F, 'Z')});
  a.Send(edit);
  EXPECT_TRUE(b.WaitForReceived(greeting + large.size() + edit.size()));
  EXPECT_EQ(server.Stop(SIGTERM), 1);
  // Told once.
  EXPECT_EQ(server.ErrorSaid().count("could not be recorded"), 1);
}

}  // namespace
