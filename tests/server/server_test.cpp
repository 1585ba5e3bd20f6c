// The server with participants of the test's own on 127.0.0.1: the greeting, the relay
// byte for byte, stopping, and what one bad or slow participant may not do to the others.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "records/record_decoder.h"
#include "model/row_cell_grid.h"
#include "server/listening_socket.h"
#include "server/serving_socket.h"
#include "support/test_participant.h"
#include "support/same_cells.h"

namespace {

// A picture whose cells all differ, so that any byte out of place shows.
std::unique_ptr<CRowCellGrid> NumberedGrid(int width, int height) {
  auto grid = std::make_unique<CRowCellGrid>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) grid->SetCell(x, y, MakeCell(x + 16 * y, 'A' + x + y));
  return grid;
}

Bytes Greeting(const CCellGrid& grid) {
  std::vector<cell> cells;
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) cells.push_back(grid.GetCell(x, y));
  return Join({SizeRecord(grid.width, grid.height), CellsRecord({0, 0, grid.width, grid.height}, cells)});
}

Bytes After(const CTestParticipant& p, std::size_t skip) {
  const Bytes& all = p.Received();
  return skip >= all.size() ? Bytes{} : Bytes(all.begin() + static_cast<long>(skip), all.end());
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = NumberedGrid(4, 3);
    greeting = Greeting(*grid);
    server = StartTestServer(*grid);
    ASSERT_NE(server, nullptr);
  }
  void TearDown() override {
    server.reset();
    participants.clear();
  }

  // A participant that has joined and received its greeting.
  CTestParticipant& Joined() {
    participants.push_back(std::make_unique<CTestParticipant>(server->GetPort()));
    CTestParticipant& p = *participants.back();
    EXPECT_TRUE(p.WaitConnected());
    EXPECT_TRUE(p.WaitForReceived(greeting.size()));
    return p;
  }
  bool WaitForTargets(std::size_t n, int ms = kWaitMs) {
    return PumpUntil([&] { return server->Hub().TargetCount() == n; }, ms);
  }

  std::unique_ptr<CRowCellGrid> grid;
  Bytes greeting;
  std::unique_ptr<CListeningSocket> server;
  std::vector<std::unique_ptr<CTestParticipant>> participants;
};

TEST(ServerGreeting, IsTheSizeThenEveryCellOfThePicture) {
  CRowCellGrid grid(2, 1);
  grid.SetCell(0, 0, MakeCell(0x1F, 0x41));
  grid.SetCell(1, 0, MakeCell(0x07, 0x20));
  auto server = StartTestServer(grid);
  ASSERT_NE(server, nullptr);
  CTestParticipant p(server->GetPort());
  const Bytes expected = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,                      // REC_SIZE 2 x 1
                          2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,  // REC_CELLS
                          0x1F, 0x41, 0x07, 0x20};
  ASSERT_TRUE(p.WaitForReceived(expected.size()));
  PumpBriefly();
  EXPECT_EQ(p.Received(), expected);
}

TEST_F(ServerTest, RelaysByteForByteToEveryOtherAndNeverBack) {
  CTestParticipant& a = Joined();
  CTestParticipant& b = Joined();
  CTestParticipant& c = Joined();
  ASSERT_TRUE(WaitForTargets(3));
  const Bytes burst = Join({CellsRecord({1, 1, 3, 2}, {0x1241, 0x3442}), InsertRowRecord(2),
                            CellsRecord({2, 0, 2, 3}, {}), Bytes{3, 0, 0, 0}});
  a.Send(burst);
  // The unassigned tag 3 costs its 4 bytes and is not relayed.
  const Bytes relayed(burst.begin(), burst.end() - 4);
  ASSERT_TRUE(b.WaitForReceived(greeting.size() + relayed.size()));
  ASSERT_TRUE(c.WaitForReceived(greeting.size() + relayed.size()));
  PumpBriefly();
  EXPECT_EQ(After(b, greeting.size()), relayed);
  EXPECT_EQ(After(c, greeting.size()), relayed);
  EXPECT_EQ(a.Received(), greeting);

  // A newcomer's greeting already holds the change, and nothing more follows it.
  grid->SetCell(1, 1, 0x1241);
  grid->SetCell(2, 1, 0x3442);
  grid->InsertRow(2);
  const Bytes changed = Greeting(*grid);
  participants.push_back(std::make_unique<CTestParticipant>(server->GetPort()));
  CTestParticipant& d = *participants.back();
  ASSERT_TRUE(d.WaitForReceived(changed.size()));
  PumpBriefly();
  EXPECT_EQ(d.Received(), changed);
}

// A greeting far larger than the system takes at once, to a newcomer that does not read
// yet: what is left of it still goes out whole, before a record relayed meanwhile.
TEST(ServerGreeting, TooLargeForOneWriteStillComesWholeBeforeTheRelay) {
  const auto big = NumberedGrid(80, 40000);
  const Bytes greeting = Greeting(*big);
  auto server = StartTestServer(*big);
  ASSERT_NE(server, nullptr);
  CTestParticipant a(server->GetPort());
  ASSERT_TRUE(a.WaitForReceived(greeting.size(), 30000));
  CTestParticipant b(server->GetPort(), 4096);
  b.StopReading();
  ASSERT_TRUE(b.WaitConnected());
  ASSERT_TRUE(PumpUntil([&] { return server->Hub().TargetCount() == 2; }));
  const Bytes record = CellsRecord({5, 7, 6, 8}, {0x1F41});
  a.Send(record);
  ASSERT_TRUE(PumpUntil([&] { return server->Hub().ChangeCount() == 1; }));
  PumpBriefly();
  b.ResumeReading();
  ASSERT_TRUE(b.WaitForReceived(greeting.size() + record.size(), 30000));
  PumpBriefly();
  ASSERT_EQ(b.Received().size(), greeting.size() + record.size());
  EXPECT_TRUE(b.Received() == Join({greeting, record}));
  EXPECT_EQ(a.Received().size(), greeting.size());
}

TEST_F(ServerTest, TheOnlyParticipantGetsNothingBackButItsFlush) {
  CTestParticipant& a = Joined();
  ASSERT_TRUE(WaitForTargets(1));
  const std::uint64_t flushes = server->Hub().FlushesPosted();
  a.Send(CellsRecord({0, 0, 1, 1}, {0x4141}));
  ASSERT_TRUE(PumpUntil([&] { return server->Hub().FlushesPosted() > flushes; }));
  PumpBriefly();
  EXPECT_EQ(a.Received(), greeting);
  EXPECT_EQ(server->Hub().ChangeCount(), 1u);
}

TEST_F(ServerTest, ASizeCostsItsTagAndItsFieldsAreReadAsTags) {
  CTestParticipant& a = Joined();
  CTestParticipant& b = Joined();
  ASSERT_TRUE(WaitForTargets(2));
  // Width 4 reads as REC_INSERT_ROW, height 2 as its row.
  a.Send(SizeRecord(4, 2));
  const Bytes expected = InsertRowRecord(2);
  ASSERT_TRUE(b.WaitForReceived(greeting.size() + expected.size()));
  PumpBriefly();
  EXPECT_EQ(After(b, greeting.size()), expected);
}

TEST_F(ServerTest, AParticipantThatTerminatesAndStaysKeepsReceiving) {
  CTestParticipant& a = Joined();
  CTestParticipant& b = Joined();
  ASSERT_TRUE(WaitForTargets(2));
  a.Send(TerminateRecord());
  PumpBriefly();
  const Bytes record = CellsRecord({0, 0, 1, 1}, {0x4242});
  b.Send(record);
  ASSERT_TRUE(a.WaitForReceived(greeting.size() + record.size()));
  EXPECT_EQ(After(a, greeting.size()), record);
  EXPECT_EQ(server->Hub().TargetCount(), 2u);
}

TEST_F(ServerTest, StoppingSendsTerminateToEveryone) {
  CTestParticipant& a = Joined();
  CTestParticipant& b = Joined();
  ASSERT_TRUE(WaitForTargets(2));
  server.reset();
  for (CTestParticipant* p : {&a, &b}) {
    ASSERT_TRUE(p->WaitForClose());
    EXPECT_EQ(p->Received(), Join({greeting, TerminateRecord()}));
  }
}

TEST_F(ServerTest, AParticipantGoneMidRecordLeavesTheOthersInStep) {
  CTestParticipant& a = Joined();
  CTestParticipant& b = Joined();
  CTestParticipant& c = Joined();
  ASSERT_TRUE(WaitForTargets(3));
  const Bytes record = CellsRecord({0, 0, 3, 1}, {0x4141, 0x4242, 0x4343});
  // Half a record, then the connection is torn down.
  a.Send(Bytes(record.begin(), record.begin() + 23));
  PumpBriefly();
  a.Socket().abort();
  ASSERT_TRUE(WaitForTargets(2));
  const Bytes next = InsertRowRecord(1);
  c.Send(next);
  ASSERT_TRUE(b.WaitForReceived(greeting.size() + next.size()));
  PumpBriefly();
  EXPECT_EQ(After(b, greeting.size()), next);
  EXPECT_EQ(server->Hub().ChangeCount(), 1u);
}

TEST_F(ServerTest, ARectangleOffThePictureEndsOnlyItsSender) {
  const CellRect hostile[] = {
      {0, 0, 5, 1},         // one column too many
      {-1, 0, 1, 1},        // left of the picture
      {0, 2, 1, 4},         // below it
      {0, 0, 4, 1 << 30},   // far more cells than the picture holds
      {3, 0, 1, 1},         // the wrong way round
  };
  for (const CellRect& r : hostile) {
    SCOPED_TRACE(testing::Message() << r.left << " " << r.top << " " << r.right << " " << r.bottom);
    CTestParticipant& bad = Joined();
    CTestParticipant& good = Joined();
    ASSERT_TRUE(WaitForTargets(2));
    Bytes record;
    record = CellsRecord(r, {});
    // The normaliser would fix the last case; send it exactly as written.
    for (int i = 0; i < 4; ++i) {
      const std::int32_t v = (&r.left)[i];
      for (int k = 0; k < 4; ++k) record[4 + 4 * i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    record.insert(record.end(), 64, 0x41);
    bad.Send(record);
    ASSERT_TRUE(bad.WaitForClose());
    EXPECT_EQ(bad.Received(), Join({greeting, TerminateRecord()}));
    ASSERT_TRUE(WaitForTargets(1));
    // The others go on undisturbed.
    const Bytes next = InsertRowRecord(0);
    CTestParticipant& other = Joined();
    ASSERT_TRUE(WaitForTargets(2));
    other.Send(next);
    ASSERT_TRUE(good.WaitForReceived(greeting.size() + next.size()));
    PumpBriefly();
    EXPECT_EQ(After(good, greeting.size()), next);
    // Back to a clean server for the next case.
    server.reset();
    participants.clear();
    server = StartTestServer(*grid);
    ASSERT_NE(server, nullptr);
  }
}

TEST_F(ServerTest, AParticipantThatNeverReadsIsCutOffAndTheOthersGetEverything) {
  CTestParticipant& slow = Joined();
  CTestParticipant& sender = Joined();
  CTestParticipant& reader = Joined();
  ASSERT_TRUE(WaitForTargets(3));
  slow.StopReading();
  // Whole-picture records until far more than the bound has been relayed.
  std::vector<cell> cells(12, 0x4141);
  const Bytes record = CellsRecord({0, 0, 4, 3}, cells);
  Bytes burst;
  for (int i = 0; i < 4096; ++i) burst.insert(burst.end(), record.begin(), record.end());
  const std::size_t total = 2 * static_cast<std::size_t>(CServingSocket::kMaxUnsentBytes) / burst.size() + 1;
  std::size_t sent = 0;
  for (; sent < total; ++sent) {
    sender.Send(burst);
    // Bounded: the sender's own queue must drain, or the server is not reading.
    ASSERT_TRUE(PumpUntil([&] { return sender.Socket().bytesToWrite() < 1 << 20; }, 20000));
  }
  const std::size_t expected = greeting.size() + sent * burst.size();
  ASSERT_TRUE(reader.WaitForReceived(expected, 60000)) << reader.Received().size() << " of " << expected;
  // Nobody waited for it: it is cut off once it has taken nothing for the stall's time.
  EXPECT_TRUE(WaitForTargets(2, 30000));
  EXPECT_EQ(reader.Received().size(), expected);
}

TEST_F(ServerTest, AConnectionThatCannotBeTakenOverChangesNothing) {
  CTestParticipant& a = Joined();
  ASSERT_TRUE(WaitForTargets(1));
  server->OnAccept(-1);
  ASSERT_TRUE(PumpUntil([&] { return server->RunningThreads() == 1; }));
  EXPECT_EQ(server->Hub().TargetCount(), 1u);
  CTestParticipant& b = Joined();
  const Bytes record = InsertRowRecord(1);
  b.Send(record);
  ASSERT_TRUE(a.WaitForReceived(greeting.size() + record.size()));
}

TEST_F(ServerTest, AThreadWhoseParticipantIsGoneStillEnds) {
  CTestParticipant& a = Joined();
  CTestParticipant& b = Joined();
  ASSERT_TRUE(WaitForTargets(2));
  a.Socket().abort();
  b.Socket().abort();
  // The farewell goes to connections that are gone; both threads end all the same.
  EXPECT_TRUE(PumpUntil([&] { return server->RunningThreads() == 0; }));
  EXPECT_EQ(server->Hub().TargetCount(), 0u);
}

// What a participant's copy of the picture becomes from everything it received.
std::unique_ptr<CRowCellGrid> Applied(const Bytes& received) {
  CDocumentCore core;
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 1, 1), CDocumentCore::Origin::kOpened);
  CRecordApplier applier(&core);
  CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
  decoder.Feed(received.data(), received.size());
  const CCellGrid& g = *core.GetPicture()->grid;
  auto copy = std::make_unique<CRowCellGrid>(g.width, g.height);
  copy->CopyFrom(g);
  return copy;
}

// Fifty participants connect at once and each types into a cell of its own as soon as it
// is connected, greeting or not: every change reaches every copy exactly once (in the
// greeting or relayed after it), so all fifty copies end equal to the server's.
TEST(ServerCrowd, FiftyJoiningAndTypingAtOnceAllEndWithOnePicture) {
  constexpr int kCount = 50;
  // The system drops connection attempts past the backlog and they come back only after
  // its retry delays (1 s, 3 s, ...): with Start Server's 5 fifty joiners take seconds.
  // The crowd server of the program with no window waits in a queue as long as this.
  constexpr int kBacklog = 128;
  CRowCellGrid start(kCount, 2);
  auto server = StartTestServer(start, kBacklog);
  ASSERT_NE(server, nullptr);
  std::vector<std::unique_ptr<CTestParticipant>> crowd;
  for (int i = 0; i < kCount; ++i) crowd.push_back(std::make_unique<CTestParticipant>(server->GetPort()));
  std::vector<bool> typed(kCount, false);
  std::vector<Bytes> sent(kCount);
  auto typeWhenConnected = [&] {
    for (int i = 0; i < kCount; ++i) {
      if (typed[i] || crowd[i]->Socket().state() != QAbstractSocket::ConnectedState) continue;
      sent[i] = Join({CellsRecord({i, 0, i + 1, 1}, {MakeCell(i % 256, 'a' + i % 26)}),
                      CellsRecord({i, 1, i + 1, 2}, {MakeCell(0x70, '0' + i % 10)})});
      crowd[i]->Send(sent[i]);
      typed[i] = true;
    }
    return std::all_of(typed.begin(), typed.end(), [](bool t) { return t; });
  };
  ASSERT_TRUE(PumpUntil(typeWhenConnected, 20000));
  ASSERT_TRUE(PumpUntil([&] { return server->Hub().ChangeCount() == kCount; }, 20000));
  CRowCellGrid expected(kCount, 2);
  server->Hub().CopyPicture(expected);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(expected.GetCell(i, 0), MakeCell(i % 256, 'a' + i % 26));
    EXPECT_EQ(expected.GetCell(i, 1), MakeCell(0x70, '0' + i % 10));
  }
  // A participant's copy: what it received, and its own change, which it made itself.
  // Everything relayed has arrived once every copy matches.
  const bool converged = PumpUntil(
      [&] {
        for (int i = 0; i < kCount; ++i)
          if (!SameCells(*Applied(Join({crowd[i]->Received(), sent[i]})), expected)) return false;
        return true;
      },
      20000);
  EXPECT_TRUE(converged);
  // Exactly once: each other participant's change is either in this one's greeting or
  // relayed after it, never both, never neither; its own change is in neither.
  const std::size_t greetingBytes = 12 + 20 + 2 * kCount * 2;
  const cell blank = CRowCellGrid(1, 1).GetCell(0, 0);
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const Bytes& got = crowd[i]->Received();
    ASSERT_GE(got.size(), greetingBytes);
    const auto greeted = Applied(Bytes(got.begin(), got.begin() + static_cast<long>(greetingBytes)));
    std::vector<int> relayedFrom(kCount, 0);
    for (std::size_t at = greetingBytes; at + 22 <= got.size(); at += 22) {
      const int left = got[at + 4] | (got[at + 5] << 8);
      if (got[at + 8] == 0 && left < kCount) ++relayedFrom[left];  // count each first-row record
    }
    for (int j = 0; j < kCount; ++j) {
      const bool inGreeting = greeted->GetCell(j, 0) != blank;
      const int expectedRelays = (j == i || inGreeting) ? 0 : 1;
      EXPECT_EQ(relayedFrom[j], expectedRelays) << "from " << j;
      if (j == i) {
        EXPECT_FALSE(inGreeting);
      }
    }
  }
}

}  // namespace

// The port offered is one the user can open: the customary one only where this process
// may listen on it. An ordinary user (a child that gives up root) is offered the other.
TEST(ListeningSocketPort, TheOfferedPortIsOneThisProcessMayOpen) {
  const unsigned offered = CListeningSocket::OfferedPort();
  CRowCellGrid picture(2, 2);
  CListeningSocket probe(picture);
  const bool mayOpenCustomary = probe.Create(CListeningSocket::kCustomaryPort, "127.0.0.1") != 0 ||
                                probe.ErrorText().find("administrator") == std::string::npos;
  EXPECT_EQ(offered, mayOpenCustomary ? CListeningSocket::kCustomaryPort : CListeningSocket::kOrdinaryPort);
  if (::geteuid() != 0) return;
  std::ifstream lowest("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  unsigned unprivileged = 1024;
  lowest >> unprivileged;
  if (unprivileged <= CListeningSocket::kCustomaryPort) GTEST_SKIP() << "every user may open the customary port here";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // nobody, without root's rights
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(CListeningSocket::OfferedPort() == CListeningSocket::kOrdinaryPort ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
