// A session kept on record by quorvel --serve --record and played back by --replay, as
// a user runs them: the picture --at the end is the one the server saved, the animation
// is written, and a record the program cannot play is refused with a message.

#include <gtest/gtest.h>

#include <QProcess>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "net/test_participant.h"
#include "serve/headless_process.h"
#include "support/temp_dir.h"

namespace {

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
  EXPECT_EQ(ReadAll(atEnd), ReadAll(picture));
  // At the start: the file as it was served.
  const std::string atStart = dir.Path("start.bin");
  EXPECT_EQ(Quorvel({"--replay", record, "--at", "0", QString::fromStdString(atStart)}).status, 0);
  EXPECT_EQ(ReadAll(atStart), (Bytes{'a', 1, 'b', 2, 'c', 3, 'd', 4, 'e', 5, 'f', 6}));

  const std::string apng = dir.Path("session.png");
  const Outcome animated = Quorvel({"--replay", record, "--export-apng", QString::fromStdString(apng)});
  EXPECT_EQ(animated.status, 0) << animated.err.constData();
  const Bytes image = ReadAll(apng);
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

}  // namespace
