// quorvel --serve as a user runs it: a child process with no display, real connections on
// 127.0.0.1, the picture file read, relayed into, saved back, and the signals that stop it.

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "model/row_cell_grid.h"
#include "net/test_participant.h"
#include "serve/headless_process.h"
#include "serve/headless_server.h"
#include "support/temp_dir.h"

namespace {

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes After(const Bytes& all, std::size_t skip) {
  return skip >= all.size() ? Bytes{} : Bytes(all.begin() + static_cast<long>(skip), all.end());
}

TEST(HeadlessServer, ANewPictureIs80By200) {
  CHeadlessProcess server;
  const unsigned port = server.Start({});
  ASSERT_NE(port, 0u) << server.FirstLine().constData();
  CTestParticipant p(port);
  ASSERT_TRUE(p.WaitForReceived(32032));
  EXPECT_EQ(Bytes(p.Received().begin(), p.Received().begin() + 12), SizeRecord(80, 200));
  EXPECT_EQ(server.Stop(SIGINT), 0);
}

// Serves the file's cells, relays between participants, and on the signal says goodbye
// to everyone and leaves the file holding every relayed change.
TEST(HeadlessServer, ServesTheFileAndSavesItWhenStopped) {
  for (int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    CTempDir dir;
    // 3 x 2 cells, character then attribute.
    const std::string path = dir.Write("pic.bin", {'a', 1, 'b', 2, 'c', 3, 'd', 4, 'e', 5, 'f', 6});
    CHeadlessProcess server;
    const unsigned port = server.Start({QString::fromStdString(path), "--width", "3"});
    ASSERT_NE(port, 0u);
    const Bytes greeting =
        Join({SizeRecord(3, 2), CellsRecord({0, 0, 3, 2}, {MakeCell(1, 'a'), MakeCell(2, 'b'), MakeCell(3, 'c'),
                                                          MakeCell(4, 'd'), MakeCell(5, 'e'), MakeCell(6, 'f')})});
    CTestParticipant a(port), b(port);
    ASSERT_TRUE(a.WaitForReceived(greeting.size()));
    ASSERT_TRUE(b.WaitForReceived(greeting.size()));
    EXPECT_EQ(a.Received(), greeting);
    const Bytes edit = CellsRecord({1, 1, 2, 2}, {MakeCell(0x1F, 'Z')});
    a.Send(edit);
    ASSERT_TRUE(b.WaitForReceived(greeting.size() + edit.size()));
    EXPECT_EQ(b.Received(), Join({greeting, edit}));

    EXPECT_EQ(server.Stop(signalNumber), 0);
    EXPECT_TRUE(a.WaitForReceived(greeting.size() + 4));
    EXPECT_TRUE(b.WaitForReceived(greeting.size() + edit.size() + 4));
    EXPECT_EQ(After(a.Received(), greeting.size()), TerminateRecord());
    EXPECT_EQ(ReadFile(path), (Bytes{'a', 1, 'b', 2, 'c', 3, 'd', 4, 'Z', 0x1F, 'f', 6}));
    EXPECT_EQ(std::vector<std::string>(), [&] {
      std::vector<std::string> leftovers;  // no temporary file stays behind
      for (const auto& e : std::filesystem::directory_iterator(dir.Root()))
        if (e.path().filename() != "pic.bin") leftovers.push_back(e.path().filename().string());
      return leftovers;
    }());
  }
}

TEST(HeadlessServer, WritesChangesBackWhileItRuns) {
  CTempDir dir;
  const std::string path = dir.Path("new.bin");  // not there yet: a new picture
  CHeadlessProcess server;
  const unsigned port = server.Start({QString::fromStdString(path), "--width", "10", "--save-every", "1"});
  ASSERT_NE(port, 0u);
  CTestParticipant p(port);
  ASSERT_TRUE(p.WaitForReceived(12 + 20 + 2 * 10 * 200));
  p.Send(CellsRecord({9, 199, 10, 200}, {MakeCell(0x4E, '!')}));
  ASSERT_TRUE(PumpUntil([&] { return ReadFile(path).size() == 2 * 10 * 200; }, 10000));
  const Bytes saved = ReadFile(path);
  EXPECT_EQ(saved[saved.size() - 2], '!');
  EXPECT_EQ(saved.back(), 0x4E);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(HeadlessServer, RefusesAPortInUseAndBadArguments) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  QProcess run;
  run.start(CHeadlessProcess::Program(),
            {"--serve", QString::number(taken.serverPort()), "--bind", "127.0.0.1"});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_EQ(run.exitCode(), 1);
  EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
  run.start(CHeadlessProcess::Program(), {"--serve", "nope"});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_EQ(run.exitCode(), 2);
  run.start(CHeadlessProcess::Program(), {"--help"});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_TRUE(run.readAllStandardOutput().contains("--serve PORT [FILE]"));
}

}  // namespace
