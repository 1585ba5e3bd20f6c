// A participant that reads slowly, or not at all, while the others send much: nobody
// waits for it. It drops what it could not take and is brought up to date by the picture
// as it stands, its own confirmations and the chat meant for it kept; one that takes
// nothing at all is cut off, as lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/row_cell_grid.h"
#include "server/extension_server_fixture.h"
#include "server/received_picture.h"
#include "server/serving_socket.h"
#include "server/test_copy.h"
#include "support/same_cells.h"

namespace {

constexpr std::size_t kChunkRecords = 15000;  // about 1 MiB of whole-picture records

// Whole-picture records of the fixture's 6 x 4 cells, each different from the others of
// every chunk.
Bytes Chunk(int serial) {
  Bytes chunk;
  for (std::size_t i = 0; i < kChunkRecords; ++i) {
    const cell value = MakeCell(static_cast<std::uint8_t>(serial), static_cast<std::uint8_t>(i));
    const Bytes record = CellsRecord({0, 0, 6, 4}, std::vector<cell>(24, value));
    chunk.insert(chunk.end(), record.begin(), record.end());
  }
  return chunk;
}

class SlowParticipantTest : public CExtensionServerFixture {
 protected:
  // sender pastes chunks until it has sent bytes; the next goes only once reader has all
  // but 2 MiB of what went before (a reader that keeps up, which holds nobody back), and
  // the system has taken the last. Answers what was sent, or nothing when it did not all go in time; paused
  // says whether the server ever stopped reading meanwhile.
  Bytes Paste(CTestParticipant& sender, const CTestParticipant& reader, std::size_t bytes, int serial, bool& paused) {
    Bytes sent;
    const std::size_t start = reader.Received().size();
    const bool done = PumpUntil(
        [&] {
          paused = paused || server->Hub().Paused();
          const std::size_t arrived = reader.Received().size() - start;
          if (sent.size() < bytes && sender.Socket().bytesToWrite() < (1 << 20) && sent.size() < arrived + (2u << 20)) {
            const Bytes chunk = Chunk(serial++);
            sender.Send(chunk);
            sent.insert(sent.end(), chunk.begin(), chunk.end());
          }
          return sent.size() >= bytes && arrived >= sent.size();
        },
        120000);
    return done ? sent : Bytes{};
  }
  // A copy of the extension that reads nothing once it has been answered.
  CTestParticipant& Sleeper(const std::string& alias, int& id) {
    participants.push_back(std::make_unique<CTestParticipant>(server->GetPort(), 4096));
    CTestParticipant& p = *participants.back();
    EXPECT_TRUE(p.WaitForReceived(kGreeting));
    p.Send(Ext({EXT_HELLO, {kExtensionVersion, 0}, {alias}}));
    EXPECT_TRUE(PumpUntil([&] { return Log(p.Received()).records.size() >= 2; }));
    id = static_cast<int>(Log(p.Received()).records.at(0).Int(1));
    p.StopReading();
    return p;
  }
};

TEST_F(SlowParticipantTest, ANonReadingParticipantHoldsNobodyUpAndIsCutOffAsLost) {
  CServerLiveness liveness;
  liveness.stallMs = 2000;
  Start(liveness);
  CTestParticipant& b = Announced("B");
  int sleeperId = 0;
  Sleeper("S", sleeperId);
  CTestParticipant& paster = Joined();
  ASSERT_TRUE(PumpUntil([&] { return server->Hub().TargetCount() == 3; }));
  const Bytes greeting = Bytes(b.Received().begin(), b.Received().begin() + kGreeting);

  bool paused = false;
  const Bytes pasted = Paste(paster, b, std::size_t{50} << 20, 1, paused);
  ASSERT_FALSE(pasted.empty()) << "the paste did not reach B";
  EXPECT_FALSE(paused) << "the server stopped reading from the paster";
  // B has every record, in order, and nothing else of the original records.
  const Bytes all = Join({greeting, pasted});
  ASSERT_TRUE(PumpUntil([&] { return OriginalRecords(b.Received()).size() >= all.size(); }));
  EXPECT_TRUE(OriginalRecords(b.Received()) == all);

  // The sleeper took nothing: it goes, and B hears it was lost, not that it left.
  ASSERT_TRUE(PumpUntil([&] { return server->Hub().TargetCount() == 2; }, 30000));
  ASSERT_TRUE(PumpUntil([&] {
    const CExtensionLog log = Log(b.Received());
    return std::any_of(log.records.begin(), log.records.end(),
                       [&](const CExtensionRecord& r) { return r.kind == EXT_LOST && r.Int(0) == sleeperId; });
  }));
  const CExtensionLog log = Log(b.Received());
  EXPECT_FALSE(std::any_of(log.records.begin(), log.records.end(),
                           [&](const CExtensionRecord& r) { return r.kind == EXT_LEAVE && r.Int(0) == sleeperId; }));
}

// The copy's records that the server applied while it was behind, with the others' over
// them, are confirmed before the picture that holds them, so the copy shows the server's
// order and keeps nothing unconfirmed; the chat sent meanwhile reaches it.
TEST_F(SlowParticipantTest, ACopyThatFellBehindEndsWithTheServersPictureItsRecordsConfirmedAndTheChat) {
  CServerLiveness liveness;
  liveness.stallMs = 120000;  // it reads nothing for as long as the pastes take
  liveness.silenceMs = 120000;
  Start(liveness);
  CTestParticipant& reader = Announced("R");
  CTestParticipant& paster = Joined();
  CTestCopy copy(server->GetPort(), 4096, "C");
  ASSERT_TRUE(PumpUntil([&] {
    copy.Pump();
    return copy.Session().Speaking() && copy.Grid().width == 6;
  }));
  copy.Socket().StopReading();

  bool paused = false;
  const auto behind = static_cast<std::size_t>(CServingSocket::kMaxUnsentBytes) + (8u << 20);
  ASSERT_FALSE(Paste(paster, reader, behind, 1, paused).empty());
  // Typed while behind: applied, and then written over by the paster.
  copy.Type(1, 1, MakeCell(0x4E, 'x'));
  copy.Type(2, 1, MakeCell(0x4E, 'y'));
  CRowCellGrid held(1, 1);
  ASSERT_TRUE(PumpUntil([&] {
    server->Hub().CopyPicture(held);
    return held.GetCell(2, 1) == MakeCell(0x4E, 'y');
  }));
  ASSERT_FALSE(Paste(paster, reader, std::size_t{1} << 20, 200, paused).empty());
  const std::vector<std::string> lines{"one", "two", "three"};
  for (const std::string& line : lines) reader.Send(Ext({EXT_CHAT, {0, 0}, {"", line}}));
  ASSERT_TRUE(PumpUntil([&] {
    const auto kinds = Log(reader.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_CHAT) == 3;
  }));
  EXPECT_FALSE(paused);

  copy.Socket().ResumeReading();
  CRowCellGrid expected(1, 1);
  auto heard = [&](const std::string& line) {
    const auto& chat = copy.Presence().Chat();
    return std::any_of(chat.begin(), chat.end(), [&](const CPresence::ChatLine& l) { return l.text == line; });
  };
  const bool settled = PumpUntil(
      [&] {
        copy.Pump();
        server->Hub().CopyPicture(expected);
        return SameCells(copy.Grid(), expected) && copy.Session().PendingRecords() == 0 &&
               std::all_of(lines.begin(), lines.end(), heard);
      },
      60000);
  EXPECT_TRUE(settled) << copy.Session().PendingRecords() << " unconfirmed";
  EXPECT_EQ(copy.Session().ConfirmedRecords(), 2);
  EXPECT_FALSE(copy.Socket().Closed());
  EXPECT_EQ(server->Hub().TargetCount(), 3u);
  // It was sent the picture, not what it missed.
  EXPECT_LT(copy.Socket().Received().size(), reader.Received().size() / 2);
}

}  // namespace
