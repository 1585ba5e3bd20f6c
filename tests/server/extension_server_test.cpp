// The server's side of the wire extension, with raw participants of the test's own: the
// answer, confirmations, presence and chat as they go on the wire, and what it refuses.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "records/look_record.h"
#include "server/extension_peer.h"
#include "server/extension_server_fixture.h"

namespace {

using ExtensionServerTest = CExtensionServerFixture;

// Bytes a participant sends, and what they are.
struct Case {
  const char* what;
  Bytes bytes;
};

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

// Each newcomer reaches the others once, as what it is: a copy by its alias when it
// announces, a guest when it draws or has watched a while; no guest that was a copy.
TEST_F(ExtensionServerTest, ANewcomerIsToldToTheOthersOnceAsWhatItIs) {
  CServerLiveness liveness;
  liveness.guestGraceMs = 200;
  Start(liveness);
  CTestParticipant& wit = Announced("Wit");
  CTestParticipant& ann = Announced("Ann");
  const std::int64_t annId = Log(ann.Received()).records[0].Int(1);
  CTestParticipant& drawer = Joined();
  drawer.Send(CellsRecord({0, 0, 1, 1}, {0x4141}));
  ASSERT_TRUE(PumpUntil([&] { return Log(wit.Received()).cells == 2; }));
  CTestParticipant& watcher = Joined();
  ASSERT_TRUE(PumpUntil([&] {
    const auto kinds = Log(wit.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_JOIN) == 3;
  }));
  // Ann by her alias, the drawer as a guest before its cells, the watcher after the grace.
  struct Seen {
    std::int64_t id, guest;
    std::string alias;
    int cellsBefore;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> joins;
  const CExtensionLog log = Log(wit.Received());
  for (std::size_t i = 0; i < log.records.size(); ++i)
    if (log.records[i].kind == EXT_JOIN)
      joins.push_back({log.records[i].Int(0), log.records[i].Int(2), log.records[i].Text(0), log.cellsBefore[i]});
  ASSERT_EQ(joins.size(), 3u);
  EXPECT_EQ(joins[0], (Seen{annId, 0, "Ann", 1}));
  EXPECT_EQ(joins[1].guest, 1);
  EXPECT_EQ(joins[1].cellsBefore, 1);
  EXPECT_EQ(joins[2].guest, 1);
  // A newcomer hears of every one already there, each once.
  CTestParticipant& cid = Announced("Cid");
  ASSERT_TRUE(PumpUntil([&] {
    const auto kinds = Log(cid.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_JOIN) == 4;
  }));
  // One nobody was told of leaves without a word (told or not, its leave matches its join).
  CTestParticipant& brief = Joined();
  const std::int64_t watcherId = joins[2].id;
  brief.Send(TerminateRecord());
  participants.erase(participants.end() - 1);
  watcher.Send(TerminateRecord());
  participants.erase(participants.begin() + 3);
  ASSERT_TRUE(PumpUntil([&] { return Log(wit.Received()).Kinds().back() == EXT_LEAVE; }));
  PumpBriefly();
  const CExtensionLog after = Log(wit.Received());
  std::map<std::int64_t, int> told;
  for (const CExtensionRecord& r : after.records)
    if (r.kind == EXT_JOIN) ++told[r.Int(0)];
    else if (r.kind == EXT_LEAVE) --told[r.Int(0)];
  EXPECT_EQ(told[watcherId], 0);
  for (const auto& [id, balance] : told) EXPECT_EQ(balance, id == watcherId ? 0 : 1) << id;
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

// A flood of what the server refuses ends the peer, whatever kind it is: one limit of
// refusals in a row for them all, over which the peer is told why and ended.
TEST_F(ExtensionServerTest, RefusalsOfEveryKindShareOneLimitAndAFloodEndsThePeer) {
  auto repeated = [](const std::vector<Bytes>& records, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i)
      for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
  };
  const std::vector<Case> cases{
      {"a resize to nothing 200,000 times", repeated({Ext({EXT_SIZE, {0, 0}, {}})}, 200000)},
      {"refusals of every kind",
       repeated({Ext({EXT_SIZE, {0, 0}, {}}), Ext({EXT_CHAT, {0, 0}, {"", ""}}), Ext({EXT_JOIN, {1, 1, 0}, {"x"}}),
                 Ext({EXT_DESCRIPTION, {}, {std::string(36, 't'), "", "", "", ""}})},
                20)},
  };
  CTestParticipant& witness = Announced("witness");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestParticipant& p = Announced("p");
    const std::size_t answered = Log(p.Received()).records.size();
    p.Send(c.bytes);
    ASSERT_TRUE(p.WaitForClose(20000));
    const CExtensionLog log = Log(p.Received());
    EXPECT_TRUE(log.terminated);
    // At most the limit of refusals reached it (those in flight when it was ended may
    // not), then why it was ended.
    const auto kinds = log.Kinds();
    EXPECT_LE(std::count(kinds.begin() + static_cast<long>(answered), kinds.end(), EXT_REFUSED),
              CExtensionPeer::kMaxRefusals);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), EXT_ERROR);
  }
  witness.Send(CellsRecord({0, 0, 1, 1}, {0x4141}));
  EXPECT_TRUE(PumpUntil([&] { return Log(witness.Received()).Kinds().back() == EXT_CONFIRM; }));
}

// A later version than this server's is answered with the one both speak, and the copy
// goes on in it; what is no version is refused with a reason.
TEST_F(ExtensionServerTest, ALaterVersionIsAnsweredWithVersionOneAndWhatIsNoVersionIsRefused) {
  for (const std::int64_t version : {std::int64_t{2}, std::int64_t{1000}, std::int64_t{INT32_MAX}}) {
    SCOPED_TRACE(version);
    CTestParticipant& p = Joined();
    p.Send(Ext({EXT_HELLO, {version, 0}, {"later"}}));
    ASSERT_TRUE(PumpUntil([&] { return Log(p.Received()).records.size() >= 2; }));
    EXPECT_EQ(Log(p.Received()).records[0].kind, EXT_HELLO);
    EXPECT_EQ(Log(p.Received()).records[0].Int(0), 1);
    p.Send(CellsRecord({0, 0, 1, 1}, {0x4141}));
    EXPECT_TRUE(PumpUntil([&] { return Log(p.Received()).Kinds().back() == EXT_CONFIRM; }));
  }
  for (const std::int64_t version : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{INT32_MIN}}) {
    SCOPED_TRACE(version);
    CTestParticipant& p = Joined();
    p.Send(Ext({EXT_HELLO, {version, 0}, {"none"}}));
    ASSERT_TRUE(p.WaitForClose(10000));
    const CExtensionLog log = Log(p.Received());
    EXPECT_TRUE(log.terminated);
    ASSERT_EQ(log.Kinds(), std::vector<std::uint8_t>{EXT_ERROR});
    EXPECT_NE(log.records[0].Text(0), "");
  }
}

// Resizes cost every listener a whole picture however many peers ask: the session has
// one rate for them all. A size the picture's file cannot hold is refused.
TEST_F(ExtensionServerTest, ResizesHaveOneRateForTheSessionAndStopAtWhatTheFileHolds) {
  server->Hub().SetLargest(CPictureBounds{0xFFFF, 0xFFFF, kMaxPictureCells});
  CTestParticipant& guest = Joined();
  CTestParticipant& ann = Announced("Ann");
  CTestParticipant& bob = Announced("Bob");
  const struct {
    std::int32_t width, height;
  } unheld[] = {{65536, 25}, {25, 65536}, {0, 7}, {7, -1}, {8192, 8193}};
  for (const auto& size : unheld) ann.Send(Ext({EXT_SIZE, {size.width, size.height}, {}}));
  ASSERT_TRUE(PumpUntil([&] {
    const auto kinds = Log(ann.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_REFUSED) == 5;
  }));
  EXPECT_EQ(Log(guest.Received()).cells, 1);  // the greeting alone
  ann.Send(Ext({EXT_SIZE, {0xFFFF, 1}, {}}));
  ASSERT_TRUE(PumpUntil([&] { return Log(guest.Received()).cells == 2; }));

  // Three from one peer, then none from another.
  for (int i = 0; i < 2; ++i) ann.Send(Ext({EXT_SIZE, {7 + i, 5}, {}}));
  ASSERT_TRUE(PumpUntil([&] { return Log(guest.Received()).cells == 4; }));
  for (int i = 0; i < 2; ++i) bob.Send(Ext({EXT_SIZE, {20 + i, 5}, {}}));
  ASSERT_TRUE(PumpUntil([&] {
    const auto kinds = Log(bob.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_REFUSED) == 2;
  }));
  PumpBriefly();
  EXPECT_EQ(Log(guest.Received()).cells, 4);
}

// A description goes to every participant and newcomer: each peer may send a few, then
// one every 5 s, and none that the SAUCE record of the saved picture could not hold.
TEST_F(ExtensionServerTest, DescriptionsAreLimitedForEachPeerAndToWhatSauceHolds) {
  CTestParticipant& ann = Announced("Ann");
  CTestParticipant& bob = Announced("Bob");
  auto described = [&](const CTestParticipant& p) {
    const auto kinds = Log(p.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_DESCRIPTION);
  };
  auto refused = [&](const CTestParticipant& p) {
    const auto kinds = Log(p.Received()).Kinds();
    return std::count(kinds.begin(), kinds.end(), EXT_REFUSED);
  };
  const std::string line(64, 'c');
  std::string comments = line;
  for (int i = 1; i < 255; ++i) comments += "\n" + line;
  const std::vector<std::string> full{std::string(35, 't'), std::string(20, 'a'), std::string(20, 'g'), "20240101",
                                      comments};
  const std::vector<std::vector<std::string>> overfull{
      {std::string(36, 't'), "", "", "", ""},
      {"", std::string(21, 'a'), "", "", ""},
      {"", "", std::string(21, 'g'), "", ""},
      {"", "", "", "202401011", ""},
      {"", "", "", "", comments + "\nc"},
      {"", "", "", "", "c\n" + line + "c"},
  };
  for (const auto& fields : overfull) ann.Send(Ext({EXT_DESCRIPTION, {}, fields}));
  ASSERT_TRUE(PumpUntil([&] { return refused(ann) == static_cast<long>(overfull.size()); }));
  for (int i = 0; i < 4; ++i) ann.Send(Ext({EXT_DESCRIPTION, {}, full}));
  ASSERT_TRUE(PumpUntil([&] { return refused(ann) == static_cast<long>(overfull.size()) + 1; }));
  ASSERT_TRUE(PumpUntil([&] { return described(bob) == 3; }));
  // Bob's own count is its own.
  bob.Send(Ext({EXT_DESCRIPTION, {}, {"Bob's", "", "", "", ""}}));
  ASSERT_TRUE(PumpUntil([&] { return described(ann) == 1; }));
  EXPECT_EQ(Log(ann.Received()).records.back().Text(0), "Bob's");
  PumpBriefly();
  EXPECT_EQ(described(bob), 3);
  EXPECT_EQ(refused(bob), 0);
}

// A look goes to every other copy that speaks the extension and to newcomers, first in
// their welcome, and the server keeps it; a guest of the original records sees the cells
// as ever. What is no look is refused and answered with the look the server has.
TEST_F(ExtensionServerTest, ALookReachesTheOthersAndNewcomersButNoGuest) {
  CTestParticipant& guest = Joined();
  CTestParticipant& ann = Announced("Ann");
  CTestParticipant& bob = Announced("Bob");
  auto looks = [&](const CTestParticipant& p) {
    std::vector<CPictureLook> seen;
    for (const CExtensionRecord& r : Log(p.Received()).records)
      if (r.kind == EXT_LOOK) seen.push_back(*LookOfRecord(r));
    return seen;
  };
  // Each is told the server's look as it announces itself, before the others.
  ASSERT_EQ(looks(ann).size(), 1u);
  EXPECT_EQ(looks(ann)[0], CPictureLook::Standard());
  EXPECT_EQ(Log(ann.Received()).records[2].kind, EXT_LOOK);

  CPictureLook vga50 = CPictureLook::Standard();
  vga50.fontName = "IBM VGA50";
  vga50.palette[0] = 40;
  ann.Send(Ext(LookRecord(vga50)));
  ASSERT_TRUE(PumpUntil([&] { return looks(bob).size() == 2; }));
  EXPECT_EQ(looks(bob).back(), vga50);
  EXPECT_EQ(server->Hub().Look(), vga50);
  CTestParticipant& cid = Announced("Cid");
  ASSERT_TRUE(PumpUntil([&] { return !looks(cid).empty(); }));
  EXPECT_EQ(looks(cid).front(), vga50);

  // Glyphs not as many as they say: refused, and the sender put right.
  ann.Send(Ext({EXT_LOOK, {8, 256}, {"", std::string(48, 'a'), "short"}}));
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_LOOK; }));
  const std::vector<CExtensionRecord> told = Log(ann.Received()).records;
  EXPECT_EQ(told[told.size() - 2].kind, EXT_REFUSED);
  EXPECT_EQ(*LookOfRecord(told.back()), vga50);
  PumpBriefly();
  EXPECT_EQ(looks(bob).size(), 2u);
  EXPECT_EQ(guest.Received().size(), kGreeting);
}

}  // namespace
