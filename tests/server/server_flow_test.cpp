// The server under load: a reader that falls behind is brought up to date by the picture
// instead of slowing the senders down or being cut off, a participant that half-closes still hears everything and REC_TERMINATE
// last, and stopping while records are in flight frees nothing a connection still uses.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/row_cell_grid.h"
#include "server/received_picture.h"
#include "support/same_cells.h"
#include "support/test_participant.h"
#include "server/listening_socket.h"
#include "server/serving_socket.h"

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;
constexpr std::size_t kGreetingBytes = 12 + 20 + 2 * kWidth * kHeight;

// A burst of whole-picture records, each different, about 180 KB.
Bytes Burst(int serial) {
  Bytes burst;
  for (int i = 0; i < 4096; ++i) {
    const Bytes record = CellsRecord({0, 0, kWidth, kHeight}, std::vector<cell>(12, MakeCell(serial, i)));
    burst.insert(burst.end(), record.begin(), record.end());
  }
  return burst;
}

class ServerFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = StartTestServer(CRowCellGrid(kWidth, kHeight));
    ASSERT_NE(server, nullptr);
  }
  CTestParticipant& Joined(int receiveBytes = 0) {
    participants.push_back(receiveBytes > 0 ? std::make_unique<CTestParticipant>(server->GetPort(), receiveBytes)
                                            : std::make_unique<CTestParticipant>(server->GetPort()));
    CTestParticipant& p = *participants.back();
    EXPECT_TRUE(p.WaitConnected());
    EXPECT_TRUE(p.WaitForReceived(kGreetingBytes));
    return p;
  }
  bool WaitForTargets(std::size_t n) {
    return PumpUntil([&] { return server->Hub().TargetCount() == n; });
  }

  std::unique_ptr<CListeningSocket> server;
  std::vector<std::unique_ptr<CTestParticipant>> participants;
};

// A reader that takes a pause now and then falls far behind, over and over: nobody waits
// for it and the sender is never slowed. Each time it has drained it is sent the picture
// as it stands instead of what it missed, so it is not cut off and ends with the server's
// picture, while a reader that keeps up gets every byte.
TEST_F(ServerFlowTest, AReaderThatFallsBehindIsSentThePictureAndHoldsNobodyUp) {
  CTestParticipant& sender = Joined();
  CTestParticipant& fast = Joined();
  CTestParticipant& slow = Joined(4096);
  ASSERT_TRUE(WaitForTargets(3));
  const std::size_t total = 3 * static_cast<std::size_t>(CServingSocket::kMaxUnsentBytes);
  Bytes sent;
  bool sawPause = false;
  CReceivedPicture slowPicture;
  CRowCellGrid expected(1, 1);
  // The slow reader reads for 100 ms, then pauses for 900 ms, over and over.
  QDeadlineTimer phase(100);
  bool reading = true;
  const bool done = PumpUntil(
      [&] {
        if (phase.hasExpired()) {
          reading = !reading;
          if (reading) slow.ResumeReading();
          else slow.StopReading();
          phase.setRemainingTime(reading ? 100 : 900);
        }
        // Paced by the fast reader, which keeps up.
        if (sent.size() < total && sender.Socket().bytesToWrite() < (1 << 20) &&
            sent.size() < fast.Received().size() - kGreetingBytes + (2u << 20)) {
          const Bytes burst = Burst(static_cast<int>(sent.size() / 1000));
          sender.Send(burst);
          sent.insert(sent.end(), burst.begin(), burst.end());
        }
        sawPause = sawPause || server->Hub().Paused();
        if (!reading && sent.size() >= total) {
          slow.ResumeReading();
          reading = true;
        }
        if (sent.size() < total || fast.Received().size() < kGreetingBytes + sent.size()) return false;
        slowPicture.Take(slow.Received());
        server->Hub().CopyPicture(expected);
        return SameCells(slowPicture.Grid(), expected);
      },
      120000);
  ASSERT_TRUE(done) << fast.Received().size() << " of " << kGreetingBytes + sent.size();
  EXPECT_FALSE(sawPause);
  EXPECT_FALSE(slow.Closed());
  EXPECT_EQ(server->Hub().TargetCount(), 3u);
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), fast.Received().begin() + kGreetingBytes));
  // It fell behind: it was sent pictures in place of much of what it missed.
  EXPECT_LT(slow.Received().size(), kGreetingBytes + sent.size());
}

// Half-closed: the participant sends no more, but reads on. It gets what was relayed to
// it, then REC_TERMINATE, then the server closes; what it sent before still went out.
TEST_F(ServerFlowTest, AParticipantThatHalfClosesGetsEverythingAndTerminateLast) {
  CTestParticipant& half = Joined(4096);
  CTestParticipant& other = Joined();
  CTestParticipant& witness = Joined();
  ASSERT_TRUE(WaitForTargets(3));
  half.StopReading();
  const Bytes own = InsertRowRecord(1);
  half.Send(own);
  ASSERT_TRUE(other.WaitForReceived(kGreetingBytes + own.size()));
  // More than the system holds for the half-closer, so that some waits in the server.
  Bytes relayed;
  for (int i = 0; i < 8; ++i) {
    const Bytes burst = Burst(i);
    other.Send(burst);
    relayed.insert(relayed.end(), burst.begin(), burst.end());
  }
  // Once the witness has it all, all of it has been relayed.
  ASSERT_TRUE(witness.WaitForReceived(kGreetingBytes + own.size() + relayed.size(), 20000));
  ASSERT_EQ(::shutdown(static_cast<int>(half.Socket().socketDescriptor()), SHUT_WR), 0);
  ASSERT_TRUE(WaitForTargets(2));
  half.ResumeReading();
  ASSERT_TRUE(half.WaitForClose(20000));
  const Bytes& got = half.Received();
  ASSERT_EQ(got.size(), kGreetingBytes + relayed.size() + 4);
  EXPECT_TRUE(std::equal(relayed.begin(), relayed.end(), got.begin() + kGreetingBytes));
  EXPECT_EQ(Bytes(got.end() - 4, got.end()), TerminateRecord());
  // The other wrote the rows the inserted row had moved the moment after it was sent, so
  // what follows it can only be the server's cells for them, which it already shows.
  const Bytes& seen = other.Received();
  ASSERT_GE(seen.size(), kGreetingBytes + own.size());
  EXPECT_EQ(Bytes(seen.begin() + kGreetingBytes, seen.begin() + kGreetingBytes + static_cast<long>(own.size())), own);
  for (std::size_t at = kGreetingBytes + own.size(); at < seen.size();) {
    ASSERT_LE(at + 20, seen.size());
    ASSERT_EQ(seen[at], REC_CELLS);
    const int columns = seen[at + 12] - seen[at + 4], rows = seen[at + 16] - seen[at + 8];
    at += 20 + static_cast<std::size_t>(2 * columns * rows);
  }
}

// Stopping while several participants send flat out: every connection is closed, and
// (under the sanitizers) nothing a loop still reaches has been freed.
TEST_F(ServerFlowTest, StoppingWhileRecordsAreInFlightEndsEveryConnection) {
  for (int i = 0; i < 12; ++i) Joined();
  ASSERT_TRUE(WaitForTargets(12));
  const Bytes burst = Burst(7);
  const bool flowing = PumpUntil(
      [&] {
        for (int i = 0; i < 4; ++i)
          if (participants[i]->Socket().bytesToWrite() < (1 << 20)) participants[i]->Send(burst);
        return participants.back()->Received().size() > kGreetingBytes + 4 * burst.size();
      },
      20000);
  ASSERT_TRUE(flowing);
  for (int i = 0; i < 4; ++i) participants[i]->Send(burst);
  server.reset();
  for (const auto& p : participants) EXPECT_TRUE(p->WaitForClose(20000));
}

}  // namespace
