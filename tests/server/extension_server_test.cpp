// The server's side of the wire extension, with raw participants of the test's own: the
// answer, confirmations, presence and chat as they go on the wire, and what it refuses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/extension_server_fixture.h"

namespace {

using ExtensionServerTest = CExtensionServerFixture;

TEST_F(ExtensionServerTest, AnAnnouncementIsAnsweredAndRecordsAreConfirmedInOrder) {
  CTestParticipant& guest = Joined();
  CTestParticipant& ann = Announced("Ann");
  CExtensionLog first = Log(ann.Received());
  ASSERT_EQ(first.records[0].kind, EXT_HELLO);
  EXPECT_EQ(first.records[0].Int(0), kExtensionVersion);
  EXPECT_GE(first.records[0].Int(1), 1);
  // The guest is listed for the newcomer as a guest.
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_JOIN; }));
  const CExtensionRecord join = Log(ann.Received()).records.back();
  EXPECT_EQ(join.kind, EXT_JOIN);
  EXPECT_EQ(join.Int(2), 1);

  ann.Send(Join({CellsRecord({0, 0, 1, 1}, {0x4141}), InsertRowRecord(1), CellsRecord({1, 1, 2, 2}, {0x4242})}));
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_CONFIRM; }));
  EXPECT_EQ(Log(ann.Received()).records.back().Int(0), 3);
  // The guest gets the records and nothing of the extension: no word it does not know.
  const std::size_t relayed = 22 + 8 + 22;
  ASSERT_TRUE(guest.WaitForReceived(kGreeting + relayed));
  PumpBriefly();
  EXPECT_EQ(guest.Received().size(), kGreeting + relayed);
}

TEST_F(ExtensionServerTest, PresenceAndChatReachTheOthersAndNewcomersGetTheChat) {
  CTestParticipant& ann = Announced("Ann");
  CTestParticipant& bob = Announced("Bob");
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_JOIN; }));
  bob.Send(Ext({EXT_CURSOR, {0, 3, 2, 0, 0, 2, 2, 0}, {}}));
  bob.Send(Ext({EXT_CHAT, {0, 0}, {"", "h\xC3\xA9llo"}}));
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_CHAT; }));
  const CExtensionLog seen = Log(ann.Received());
  const CExtensionRecord& cursor = seen.records[seen.records.size() - 2];
  EXPECT_EQ(cursor.kind, EXT_CURSOR);
  EXPECT_EQ(cursor.ints, (std::vector<std::int64_t>{Log(bob.Received()).records[0].Int(1), 3, 2, 0, 0, 2, 2, 0}));
  EXPECT_EQ(seen.records.back().Text(0), "Bob");
  EXPECT_EQ(seen.records.back().Text(1), "h\xC3\xA9llo");
  // The sender sees its own line, as the server keeps it.
  EXPECT_TRUE(PumpUntil([&] { return Log(bob.Received()).Kinds().back() == EXT_CHAT; }));

  CTestParticipant& cid = Announced("Cid");
  ASSERT_TRUE(PumpUntil([&] { return Log(cid.Received()).Kinds().back() == EXT_CHAT; }));
  EXPECT_EQ(Log(cid.Received()).records.back().Text(1), "h\xC3\xA9llo");
  // A leaver is told to the others.
  participants.front()->Send(TerminateRecord());
  participants.erase(participants.begin());
  EXPECT_TRUE(PumpUntil([&] { return Log(cid.Received()).Kinds().back() == EXT_LEAVE; }));
}

TEST_F(ExtensionServerTest, ChatOverItsRateIsRefusedAndTheSenderTold) {
  CTestParticipant& ann = Announced("Ann");
  for (int i = 0; i < 8; ++i) ann.Send(Ext({EXT_CHAT, {0, 0}, {"", "line " + std::to_string(i)}}));
  ASSERT_TRUE(PumpUntil([&] {
    const auto kinds = Log(ann.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_CHAT) + std::count(kinds.begin(), kinds.end(), EXT_REFUSED) == 8;
  }));
  const auto kinds = Log(ann.Received()).Kinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EXT_CHAT), 5);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EXT_REFUSED), 3);
}

TEST_F(ExtensionServerTest, AResizeReachesEveryParticipantAndNewcomersGreetedAtTheNewSize) {
  CTestParticipant& guest = Joined();
  CTestParticipant& ann = Announced("Ann");
  ann.Send(CellsRecord({1, 1, 2, 2}, {0x4141}));
  ann.Send(Ext({EXT_SIZE, {3, 5}, {}}));
  // The guest, which speaks only the original records, gets the new size and every cell.
  Bytes expected = Join({SizeRecord(3, 5), CellsRecord({0, 0, 3, 5}, std::vector<cell>(15, 0x2007))});
  expected[20 + 12 + 2 * 4] = 0x41;  // the cell at (1, 1), attribute first
  expected[20 + 12 + 2 * 4 + 1] = 0x41;
  const Bytes record = CellsRecord({1, 1, 2, 2}, {0x4141});
  ASSERT_TRUE(guest.WaitForReceived(kGreeting + record.size() + expected.size()));
  PumpBriefly();
  EXPECT_EQ(Bytes(guest.Received().begin() + static_cast<long>(kGreeting + record.size()), guest.Received().end()),
            expected);
  // The asker too, and a newcomer is greeted at the new size.
  EXPECT_TRUE(PumpUntil([&] { return Log(ann.Received()).cells >= 2; }));
  participants.push_back(std::make_unique<CTestParticipant>(server->GetPort()));
  ASSERT_TRUE(participants.back()->WaitForReceived(expected.size()));
  PumpBriefly();
  EXPECT_EQ(participants.back()->Received(), expected);
  // A size that cannot be shared is refused, and the asker told.
  ann.Send(Ext({EXT_SIZE, {0, 7}, {}}));
  EXPECT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_REFUSED; }));
}

TEST_F(ExtensionServerTest, HostileInputEndsThatPeerAloneWithAReason) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes flood;
  for (int i = 0; i < 400; ++i) {
    const Bytes move = Ext({EXT_CURSOR, {0, i % 6, 0, 0, 0, 0, 0, 0}, {}});
    flood.insert(flood.end(), move.begin(), move.end());
  }
  const std::vector<Case> cases{
      {"an unknown version", Ext({EXT_HELLO, {0, 0}, {"x"}})},
      {"a word without its marker", Join({Bytes{0x04, 0x00, 0x02, 0xE5}, Bytes{1, 0, 0, 0}})},
      {"text that is not UTF-8", Ext({EXT_CHAT, {0, 0}, {"", "\xFF"}})},
      {"a second announcement", Ext({EXT_HELLO, {1, 0}, {"again"}})},
      {"a flood of cursor moves", flood},
  };
  CTestParticipant& witness = Announced("witness");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestParticipant& p = c.bytes[2] == EXT_HELLO && c.bytes[4] == 0 ? Joined() : Announced("p");
    p.Send(c.bytes);
    ASSERT_TRUE(p.WaitForClose(10000));
    const CExtensionLog log = Log(p.Received());
    EXPECT_TRUE(log.terminated);
    if (!log.records.empty() && log.records[0].kind == EXT_HELLO) {
      ASSERT_FALSE(log.records.empty());
      EXPECT_EQ(log.records.back().kind, EXT_ERROR);
      EXPECT_NE(log.records.back().Text(0), "");
    }
  }
  // The others go on.
  witness.Send(CellsRecord({0, 0, 1, 1}, {0x4141}));
  EXPECT_TRUE(PumpUntil([&] { return Log(witness.Received()).Kinds().back() == EXT_CONFIRM; }));
  EXPECT_FALSE(witness.Closed());
}

}  // namespace
