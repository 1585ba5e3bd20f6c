// A server's side of liveness and coming back, with raw participants of the test's own:
// a copy of the extension whose connection is lost comes back as itself and is told how
// many of its records were applied; the others see it lost and back; a silent copy is
// cut off and an idle one kept alive; a peer of the original records sees none of it.

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/row_cell_grid.h"
#include "records/record_decoder.h"
#include "records/row_digests.h"
#include "server/extension_server_fixture.h"

namespace {

// What the server's answer told a copy.
struct CAnswer {
  std::int64_t id = 0;
  std::int64_t session = 0;
  std::int64_t token = 0;
};

// Where the last record of kind naming id is among those p received; -1 when none.
long LastAt(const CTestParticipant& p, std::uint8_t kind, std::int64_t id) {
  const CExtensionLog log = Log(p.Received());
  for (long i = static_cast<long>(log.records.size()) - 1; i >= 0; --i)
    if (log.records[i].kind == kind && log.records[i].Int(0) == id) return i;
  return -1;
}

bool Saw(const CTestParticipant& p, std::uint8_t kind, std::int64_t id) { return LastAt(p, kind, id) >= 0; }

// The record p received last is of kind and names id.
bool LastIs(const CTestParticipant& p, std::uint8_t kind, std::int64_t id) {
  const CExtensionLog log = Log(p.Received());
  return !log.records.empty() && log.records.back().kind == kind && log.records.back().Int(0) == id;
}

// The last EXT_JOIN that named id.
CExtensionRecord LastJoin(const CTestParticipant& p, std::int64_t id) {
  const long at = LastAt(p, EXT_JOIN, id);
  return at < 0 ? CExtensionRecord{} : Log(p.Received()).records[static_cast<std::size_t>(at)];
}

Bytes Cells(int n) {
  Bytes all;
  for (int i = 0; i < n; ++i) {
    const Bytes one = CellsRecord({i % 6, 0, i % 6 + 1, 1}, {static_cast<cell>(0x4141 + i)});
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

class ServerResumeTest : public CExtensionServerFixture {
 protected:
  static CAnswer AnswerOf(const CTestParticipant& p) {
    const CExtensionLog log = Log(p.Received());
    CAnswer answer;
    if (log.records.size() < 2 || log.records[0].kind != EXT_HELLO || log.records[1].kind != EXT_SESSION) return answer;
    answer.id = log.records[0].Int(1);
    answer.session = log.records[1].Int(0);
    answer.token = log.records[1].Int(1);
    return answer;
  }
  static Bytes Resume(const CAnswer& was, std::int64_t confirmed) {
    return Ext({EXT_RESUME, {was.session, was.token, confirmed}, {}});
  }
  // Cut, as a network fails: no REC_TERMINATE, and a witness sees it lost.
  static void Cut(CTestParticipant& p, const CTestParticipant& witness, std::int64_t id) {
    p.Socket().abort();
    EXPECT_TRUE(PumpUntil([&] { return Saw(witness, EXT_LOST, id); }));
  }
};

TEST_F(ServerResumeTest, ALostCopyComesBackAsItselfAndIsToldWhatWasApplied) {
  CTestParticipant& guest = Joined();
  CTestParticipant& witness = Announced("Wit");
  CTestParticipant& ann = Announced("Ann");
  const CAnswer was = AnswerOf(ann);
  ASSERT_GE(was.id, 1);
  EXPECT_NE(was.session, 0);
  EXPECT_NE(was.token, 0);
  ASSERT_TRUE(PumpUntil([&] { return LastJoin(witness, was.id).Text(0) == "Ann"; }));
  const CExtensionRecord joined = LastJoin(witness, was.id);

  // Three records confirmed, two more applied but their confirmation never read.
  ann.Send(Cells(3));
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_CONFIRM; }));
  ann.Send(Cells(2));
  ASSERT_TRUE(PumpUntil([&] { return Log(witness.Received()).cells == 1 + 5; }));
  Cut(ann, witness, was.id);

  // It comes back with what it saw confirmed, across connections: 3, then 3 + 2.
  CTestParticipant* back = &Announced("Ann", Resume(was, 3));
  for (const auto& [sent, confirmed, resumed] : {std::tuple{0, 3, 2}, std::tuple{1, 5, 1}}) {
    SCOPED_TRACE(confirmed);
    if (sent > 0) {
      back->Send(Cells(sent));
      ASSERT_TRUE(PumpUntil([&] { return Log(witness.Received()).cells == 1 + 5 + sent; }));
      Cut(*back, witness, was.id);
      back = &Announced("Ann", Resume(was, confirmed));
    }
    ASSERT_TRUE(PumpUntil([&] { return Log(back->Received()).records.size() >= 3; }));
    const CExtensionLog log = Log(back->Received());
    EXPECT_EQ(log.records[0].Int(1), was.id);
    EXPECT_EQ(log.records[1].ints, (std::vector<std::int64_t>{was.session, was.token}));
    ASSERT_EQ(log.records[2].kind, EXT_RESUMED);
    EXPECT_EQ(log.records[2].Int(0), resumed);
    // The others see it back as it was, and it is told who is there.
    ASSERT_TRUE(PumpUntil([&] { return LastIs(witness, EXT_JOIN, was.id); }));
    EXPECT_EQ(LastJoin(witness, was.id).ints, joined.ints);
    EXPECT_EQ(LastJoin(*back, AnswerOf(witness).id).Text(0), "Wit");
  }
  // A peer of the original records got the records and not one word of the extension.
  ASSERT_TRUE(PumpUntil([&] { return Log(guest.Received()).cells == 1 + 6; }));
  PumpBriefly();
  EXPECT_EQ(Log(guest.Received()).unknownTags, 0);
  EXPECT_FALSE(guest.Closed());
}

TEST_F(ServerResumeTest, ComingBackTakesTheMemberOverFromAConnectionNotYetLost) {
  CTestParticipant& witness = Announced("Wit");
  CTestParticipant& ann = Announced("Ann");
  const CAnswer was = AnswerOf(ann);
  CTestParticipant& back = Announced("Ann", Resume(was, 0));
  EXPECT_EQ(AnswerOf(back).id, was.id);
  // The old connection is cut off silently.
  ASSERT_TRUE(ann.WaitForClose());
  EXPECT_FALSE(Log(ann.Received()).terminated);
  // It goes on as the member, and nobody was told it was lost (what would have been
  // told came before its records).
  back.Send(Cells(1));
  EXPECT_TRUE(PumpUntil([&] { return Log(back.Received()).Kinds().back() == EXT_CONFIRM; }));
  ASSERT_TRUE(PumpUntil([&] { return Log(witness.Received()).cells == 2; }));
  EXPECT_FALSE(Saw(witness, EXT_LOST, was.id));
  EXPECT_FALSE(Saw(witness, EXT_LEAVE, was.id));
  EXPECT_EQ(LastJoin(witness, was.id).Text(0), "Ann");
}

TEST_F(ServerResumeTest, NamingNoKeptMemberIsANewcomerAndSpoilsNothing) {
  CTestParticipant& witness = Announced("Wit");
  CTestParticipant& ann = Announced("Ann");
  const CAnswer was = AnswerOf(ann);
  Cut(ann, witness, was.id);
  const std::vector<std::pair<const char*, CAnswer>> cases{
      {"a wrong token", {was.id, was.session, was.token ^ 1}},
      {"a wrong session", {was.id, was.session ^ 1, was.token}},
      {"no token", {was.id, was.session, 0}},
  };
  for (const auto& [what, named] : cases) {
    SCOPED_TRACE(what);
    CTestParticipant& p = Announced("Ann", Resume(named, 0));
    const CAnswer answer = AnswerOf(p);
    EXPECT_GE(answer.id, 1);
    EXPECT_NE(answer.id, was.id);
    EXPECT_NE(answer.token, was.token);
    EXPECT_EQ(answer.session, was.session);
    PumpBriefly();
    const auto kinds = Log(p.Received()).Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EXT_RESUMED), 0);
  }
  // Nobody took its place: it is still lost to the others, and kept for its own token.
  EXPECT_LT(LastAt(witness, EXT_JOIN, was.id), LastAt(witness, EXT_LOST, was.id));
  CTestParticipant& back = Announced("Ann", Resume(was, 0));
  EXPECT_EQ(AnswerOf(back).id, was.id);
}

TEST_F(ServerResumeTest, AMemberThatLeftOrWasLostTooLongIsForgottenAndTheOthersToldItLeft) {
  struct Case {
    const char* what;
    bool terminate;  // else cut and kept past the window
  };
  for (const Case& c : {Case{"left with REC_TERMINATE", true}, Case{"lost past the window", false}}) {
    SCOPED_TRACE(c.what);
    CServerLiveness liveness;
    liveness.resumeWindowMs = 200;
    Start(c.terminate ? CServerLiveness{} : liveness);
    CTestParticipant& witness = Announced("Wit");
    CTestParticipant& ann = Announced("Ann");
    const CAnswer was = AnswerOf(ann);
    if (c.terminate) {
      ann.Send(TerminateRecord());
      ann.Socket().disconnectFromHost();
    } else {
      Cut(ann, witness, was.id);
    }
    ASSERT_TRUE(PumpUntil([&] { return Saw(witness, EXT_LEAVE, was.id); }));
    EXPECT_EQ(Saw(witness, EXT_LOST, was.id), !c.terminate);
    CTestParticipant& again = Announced("Ann", Resume(was, 0));
    EXPECT_NE(AnswerOf(again).id, was.id);
  }
}

TEST_F(ServerResumeTest, ASilentCopyIsCutOffAndAnIdleOneSentAlive) {
  CServerLiveness liveness;
  liveness.aliveEveryMs = 100;
  liveness.silenceMs = 1500;
  Start(liveness);
  CTestParticipant& guest = Joined();
  CTestParticipant& witness = Announced("Wit");
  // The witness speaks now and then, as a live copy does.
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&] { witness.Send(Ext({EXT_ALIVE, {}, {}})); });
  beat.start(100);
  CTestParticipant& quiet = Announced("Quiet");
  const std::int64_t quietId = AnswerOf(quiet).id;

  ASSERT_TRUE(PumpUntil([&] { return Log(quiet.Received()).Kinds().back() == EXT_ALIVE; }));
  ASSERT_TRUE(quiet.WaitForClose(20000));
  EXPECT_FALSE(Log(quiet.Received()).terminated);
  EXPECT_TRUE(PumpUntil([&] { return Saw(witness, EXT_LOST, quietId); }));
  const auto kinds = Log(witness.Received()).Kinds();
  EXPECT_GE(std::count(kinds.begin(), kinds.end(), EXT_ALIVE), 1);
  // The others go on; a peer of the original records is never held to the extension's
  // silence, nor sent its keep-alive.
  EXPECT_FALSE(witness.Closed());
  EXPECT_FALSE(guest.Closed());
  EXPECT_EQ(guest.Received().size(), kGreeting);
}

TEST_F(ServerResumeTest, EXT_RESUMEOutOfPlaceIsAProtocolError) {
  const CAnswer some{0, 1, 1};
  const std::vector<std::pair<const char*, Bytes>> cases{
      {"twice before the announcement", Join({Resume(some, 0), Resume(some, 0)})},
      {"after the announcement", Join({Ext({EXT_HELLO, {kExtensionVersion, 0}, {"p"}}), Resume(some, 0)})},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    CTestParticipant& p = Joined();
    p.Send(bytes);
    ASSERT_TRUE(p.WaitForClose());
    const CExtensionLog log = Log(p.Received());
    ASSERT_FALSE(log.records.empty());
    EXPECT_EQ(log.records.back().kind, EXT_ERROR);
    EXPECT_TRUE(log.terminated);
  }
}

}  // namespace

// What a connection was sent, in order: "size WxH", "cells L,T,R,B" and the extension's
// records by kind.
class CStreamLog : public CExtensionLog {
 public:
  void OnSize(std::int32_t w, std::int32_t h) override { seen.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
  void OnCellsBegin(const CellRect& r) override {
    seen.push_back("cells " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom));
  }
  void OnUnknownTag(std::int32_t tag) override {
    const std::size_t before = records.size();
    CExtensionLog::OnUnknownTag(tag);
    if (records.size() > before) seen.push_back(FindExtensionLayout(records.back().kind)->name);
  }
  std::vector<std::string> seen;
};

std::vector<std::string> Stream(const Bytes& bytes) {
  CStreamLog log;
  CRecordDecoder decoder(log, CRecordDecoder::Role::kClient);
  decoder.Feed(bytes.data(), bytes.size());
  return log.seen;
}

// A returning copy that names the picture it last had is sent, in place of its greeting,
// only the bands of rows that differ from it; naming anything it cannot use gets the
// whole picture, and a newcomer meanwhile its greeting as ever, once the hold is over.
TEST_F(ServerResumeTest, AReturningCopyIsSentOnlyTheRowsThatChanged) {
  CTestParticipant& witness = Announced("Wit");
  CTestParticipant& ann = Announced("Ann");
  const CAnswer was = AnswerOf(ann);
  // Ann's one record is confirmed: her picture is the greeting's with it.
  ann.Send(CellsRecord({1, 0, 2, 1}, {0x4141}));
  ASSERT_TRUE(PumpUntil([&] { return Log(ann.Received()).Kinds().back() == EXT_CONFIRM; }));
  CRowCellGrid hers(6, 4);
  hers.SetCell(1, 0, 0x4141);
  Cut(ann, witness, was.id);
  // Meanwhile the witness changes row 2.
  witness.Send(CellsRecord({3, 2, 4, 3}, {0x4242}));
  ASSERT_TRUE(PumpUntil([&] { return Log(witness.Received()).Kinds().back() == EXT_CONFIRM; }));

  const std::string digests = CRowDigests::ToText(CRowDigests::Of(hers));
  struct Case {
    const char* what;
    std::int64_t width, height;
    std::string digests;
    std::vector<std::string> greeting;
  };
  const std::vector<std::string> whole{"size 6x4", "cells 0,0,6,4"};
  const std::vector<Case> cases{
      {"its picture", 6, 4, digests, {"EXT_CHANGED", "cells 0,2,6,3"}},
      {"another size", 6, 5, CRowDigests::ToText(std::vector<std::uint64_t>(5)), whole},
      {"too few digests", 6, 4, digests.substr(16), whole},
      {"no digests", 0, 0, "", whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // It sends at once, as a copy does, without waiting for a greeting.
    participants.push_back(std::make_unique<CTestParticipant>(server->GetPort()));
    CTestParticipant& back = *participants.back();
    ASSERT_TRUE(back.WaitConnected());
    back.Send(Join({Ext({EXT_RESUME, {was.session, was.token, 1, c.width, c.height}, {c.digests}}),
                    Ext({EXT_HELLO, {kExtensionVersion, 0}, {"Ann"}})}));
    ASSERT_TRUE(PumpUntil([&] { return Saw(back, EXT_RESUMED, 0); }));
    std::vector<std::string> seen = Stream(back.Received());
    seen.resize(std::min(seen.size(), c.greeting.size()));
    EXPECT_EQ(seen, c.greeting);
    Cut(back, witness, was.id);
  }
  // A newcomer while Ann is away waits at most the hold for the whole picture.
  CTestParticipant& guest = Joined();
  EXPECT_EQ(Stream(guest.Received()), whole);
}
