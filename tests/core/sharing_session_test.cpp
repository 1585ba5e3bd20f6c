// The connection's side of the wire extension, without a socket: records fed to the core
// as a server would send them. Unconfirmed changes stay on top of whatever arrives, in
// the server's order, rows inserted included; chat is checked before it goes; the
// description travels in both directions.

#include "core/sharing_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document_connection.h"
#include "core/document_core.h"
#include "core/presence.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/extension_record.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the document and the socket see of the connection: the repaints (with what the
// grid holds at a probe cell), what goes out, and the description arriving.
class CConnectedHost : public CDocumentCore::Host,
                       public CDocumentConnection::Wire,
                       public CDocumentConnection::Observer {
 public:
  void SetModified() override {}
  void Send(const Bytes& bytes) override {
    sent.insert(sent.end(), bytes.begin(), bytes.end());
    ++sends;
  }
  void RepaintCells(const CellRect& r) override {
    log.push_back("repaint " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                  std::to_string(r.right) + "," + std::to_string(r.bottom));
  }
  void RepaintAll() override { log.push_back("repaint all"); }
  void DescriptionChanged() override { ++descriptions; }
  void LookChanged() override { ++looks; }
  void ServerOlder(std::shared_ptr<const CCellGrid> mine) override { older = std::move(mine); }
  std::shared_ptr<const CCellGrid> older;
  Bytes sent;
  int sends = 0;
  int descriptions = 0;
  int looks = 0;
  std::vector<std::string> log;
};

// A copy of w x h cells on a connection that has only announced.
struct Joining {
  CConnectedHost host;
  CDocumentCore core{&host};
  CPresence presence;
  CDocumentConnection connection{&core, presence, host, &host};
  explicit Joining(int w = 4, int h = 4) {
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), w, h), CDocumentCore::Origin::kOpened);
    connection.Start("me");
  }
  void Arrive(const Bytes& bytes) { connection.Feed(bytes.data(), bytes.size()); }
  const CCellGrid& Grid() const { return *core.GetPicture()->grid; }
  CSharingSession& Session() { return connection.Session(); }
};

Bytes Greeting(int w, int h, cell value) {
  Bytes b;
  CRecordEncoder::AppendSize(b, w, h);
  CRecordEncoder::AppendCells(b, CellRect{0, 0, w, h}, [value](int, int) { return value; });
  return b;
}

Bytes Ext(const CExtensionRecord& record) {
  Bytes b;
  record.AppendTo(b);
  return b;
}

Bytes Answer() {
  Bytes b;
  CExtensionRecord{EXT_HELLO, {kExtensionVersion, 3}, {}}.AppendTo(b);
  return b;
}

// A copy that has announced, been greeted with a blank 4 x 4 picture and answered.
struct Connected : Joining {
  Connected() {
    Bytes greeting = Greeting(4, 4, MakeCell(7, ' '));
    const Bytes answer = Answer();
    greeting.insert(greeting.end(), answer.begin(), answer.end());
    Arrive(greeting);
    host.sent.clear();
  }
};

Bytes Cell(int x, int y, cell value) {
  Bytes b;
  CRecordEncoder::AppendCells(b, CellRect{x, y, x + 1, y + 1}, [value](int, int) { return value; });
  return b;
}

Bytes Insert(int row) {
  Bytes b;
  CRecordEncoder::AppendInsertRow(b, row);
  return b;
}

Bytes Confirm(int count) {
  Bytes b;
  CExtensionRecord{EXT_CONFIRM, {count}, {}}.AppendTo(b);
  return b;
}

bool Same(const CCellGrid& a, const CCellGrid& b) {
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.GetCell(x, y) != b.GetCell(x, y)) return false;
  return a.width == b.width && a.height == b.height;
}

TEST(SharingSession, UnconfirmedChangesStayOnTopInTheServersOrder) {
  // Each case: this copy's own changes, then what the server ordered before them
  // arriving, then the confirmations. The copy must show at every step what the server
  // holds with the unconfirmed changes applied after it.
  struct Case {
    const char* what;
    std::vector<Bytes> own;
    std::vector<Bytes> arriving;
  };
  const cell mine = MakeCell(0x1E, 'm'), theirs = MakeCell(0x4F, 't'), other = MakeCell(0x2A, 'o');
  const std::vector<Case> cases{
      {"the same cell", {Cell(1, 1, mine)}, {Cell(1, 1, theirs)}},
      {"an inserted row above my cell", {Cell(1, 1, mine)}, {Cell(2, 0, other), Insert(0)}},
      {"my inserted row under their cell", {Insert(1), Cell(0, 1, mine)}, {Cell(0, 2, theirs)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connected copy;
    CRowCellGrid server(4, 4);
    server.Fill(7, ' ');
    CDocumentCore::Origin typed = CDocumentCore::Origin::kTyped;
    for (const Bytes& r : c.own) {
      // Made here as the editor makes them.
      if (r[0] == REC_INSERT_ROW) copy.core.InsertRow(r[4], typed);
      else copy.core.TypeCell(r[4], r[8], static_cast<cell>(r[20] | (r[21] << 8)));
    }
    EXPECT_EQ(copy.Session().PendingRecords(), c.own.size());
    for (const Bytes& r : c.arriving) {
      copy.Arrive(r);
      // The server's own order: the arrivals, then this copy's records.
      struct : CRecordHandler {
        CCellGrid* g;
        void OnSize(std::int32_t, std::int32_t) override {}
        void OnCellsBegin(const CellRect&) override {}
        void OnCell(int x, int y, cell v) override { g->SetCell(x, y, v); }
        void OnCellsEnd(const CellRect&) override {}
        void OnInsertRow(std::int32_t row) override { g->InsertRow(row); }
        void OnTerminate() override {}
        void OnUnknownTag(std::int32_t) override {}
      } apply;
      apply.g = &server;
      CRecordDecoder(apply, CRecordDecoder::Role::kClient).Feed(r.data(), r.size());
      CRowCellGrid shown(4, 4);
      shown.CopyFrom(server);
      apply.g = &shown;
      for (const Bytes& o : c.own) CRecordDecoder(apply, CRecordDecoder::Role::kClient).Feed(o.data(), o.size());
      EXPECT_TRUE(Same(copy.Grid(), shown));
    }
    copy.Arrive(Confirm(static_cast<int>(c.own.size())));
    EXPECT_EQ(copy.Session().PendingRecords(), 0u);
  }
}

TEST(SharingSession, ChatIsCheckedBeforeItGoes) {
  Connected copy;
  EXPECT_TRUE(copy.connection.SpeaksExtension());
  std::string accented;
  for (int i = 0; i < 500; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(copy.connection.SendChat(accented));  // 500 characters, 1000 bytes
  EXPECT_FALSE(copy.connection.SendChat(accented + "x"));
  EXPECT_FALSE(copy.connection.SendChat("\xC3"));
  EXPECT_FALSE(copy.connection.SendChat(""));
  CExtensionReader reader;
  int lines = 0;
  for (std::size_t at = 0; at + 4 <= copy.host.sent.size(); at += 4) {
    const Bytes& s = copy.host.sent;
    if (reader.Take(s[at] | (s[at + 1] << 8) | (s[at + 2] << 16) | (std::uint32_t{s[at + 3]} << 24)) ==
        CExtensionReader::Status::kRecord)
      ++lines;
  }
  EXPECT_EQ(lines, 1);
}

TEST(SharingSession, TheDescriptionTravelsInBothDirections) {
  Connected from, to;
  from.core.Sauce().title = "Caf\x82";  // code page 437
  from.core.Sauce().author = "me";
  from.core.Sauce().comments = {"", "second line"};
  from.connection.SendDescription();
  to.Arrive(from.host.sent);
  EXPECT_EQ(to.host.descriptions, 1);
  EXPECT_EQ(to.core.Sauce().title, "Caf\x82");
  EXPECT_EQ(to.core.Sauce().author, "me");
  EXPECT_EQ(to.core.Sauce().comments, (std::vector<std::string>{"", "second line"}));
}

// A look made in one copy is drawn by the other, which is told; it is no change of the
// other's own, and a record that is no look changes nothing.
TEST(SharingSession, TheLookTravelsFromCopyToCopy) {
  Connected from, to;
  CPictureLook ega = CPictureLook::Standard();
  ega.fontName = "IBM EGA";
  ega.palette[47] = 0;
  ASSERT_TRUE(from.core.SetLook(ega, CDocumentCore::Origin::kTyped));
  to.Arrive(from.host.sent);
  EXPECT_EQ(to.host.looks, 1);
  EXPECT_EQ(CPictureLook::Of(*to.core.GetPicture()), ega);
  EXPECT_EQ(to.core.GetPicture()->font->glyphHeight, 14);
  EXPECT_FALSE(to.core.CanUndo());
  EXPECT_TRUE(to.host.sent.empty());
  to.Arrive(Ext(CExtensionRecord{EXT_LOOK, {8, 256}, {"", std::string(48, 'a'), "short"}}));
  EXPECT_EQ(to.host.looks, 1);
  EXPECT_EQ(CPictureLook::Of(*to.core.GetPicture()), ega);
}

TEST(SharingSession, PresenceFollowsJoinsCursorsAndLeaves) {
  Connected copy;
  Bytes records;
  CExtensionRecord{EXT_JOIN, {5, 9, 0}, {"Ann"}}.AppendTo(records);
  CExtensionRecord{EXT_JOIN, {6, 10, 1}, {""}}.AppendTo(records);
  CExtensionRecord{EXT_JOIN, {3, 2, 0}, {"me"}}.AppendTo(records);  // this copy itself
  CExtensionRecord{EXT_CURSOR, {5, 2, 3, 0, 0, 2, 2, 1}, {}}.AppendTo(records);
  CExtensionRecord{EXT_LEAVE, {6}, {}}.AppendTo(records);
  copy.Arrive(records);
  const auto& people = copy.presence.Participants();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].alias, "Ann");
  EXPECT_EQ(people[0].colour, 9);
  EXPECT_EQ(people[0].col, 2);
  EXPECT_EQ(people[0].row, 3);
  EXPECT_EQ(people[0].selection.right, 2);
  EXPECT_TRUE(people[0].idle);
  // Who was there when it came is one note; the leave is another.
  ASSERT_EQ(copy.presence.Chat().size(), 2u);
  EXPECT_EQ(copy.presence.Chat()[0].text, "Ann and a guest are here");
  EXPECT_EQ(copy.presence.Chat()[1].text, "a guest left");
}

// Sent before the greeting, whose picture is older than them, undo included: laid back
// over it once in their order like arriving cells (stored, then repainted, neither
// marked nor sent again, and no undo step of their own), and kept until confirmed.
// The answer that follows with nothing between has nothing to lay anew.
TEST(SharingSession, WhatWasSentBeforeTheGreetingIsPutBackOverItOnce) {
  Joining copy(8, 4);
  const cell x = MakeCell(0x1E, 'X'), g = MakeCell(0x07, 'g');
  copy.core.History().SetClock([] { return std::int64_t{0}; });
  copy.core.TypeCell(2, 1, x);
  copy.core.EndTyping();
  copy.core.TypeCell(3, 1, MakeCell(0x1E, 'Y'));
  copy.core.Undo();
  const int sends = copy.host.sends;
  copy.host.log.clear();
  copy.Arrive(Greeting(8, 4, g));

  for (int y = 0; y < 4; ++y)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(copy.Grid().GetCell(c, y), c == 2 && y == 1 ? x : c == 3 && y == 1 ? kBlankCell : g) << c << "," << y;
  EXPECT_EQ(copy.host.log,
            (std::vector<std::string>{"repaint 0,0,8,4", "repaint 2,1,3,2", "repaint 3,1,4,2", "repaint 3,1,4,2"}));
  EXPECT_EQ(copy.host.sends, sends);
  EXPECT_FALSE(copy.core.CanUndo());
  EXPECT_EQ(copy.Session().PutBackBytes(), 3 * 22u);
  copy.Arrive(Answer());
  EXPECT_TRUE(copy.connection.SpeaksExtension());
  EXPECT_EQ(copy.Session().PutBackBytes(), 3 * 22u) << "put back once";
  EXPECT_EQ(copy.Session().PendingRecords(), 3u) << "kept until confirmed";
}

// What arrives between the greeting and the answer was ordered before this copy's
// records: once the answer says so, they go back on top of it.
TEST(SharingSession, WhatArrivesBeforeTheAnswerGoesUnderTheUnconfirmed) {
  Joining copy;
  const cell mine = MakeCell(0x1E, 'm'), theirs = MakeCell(0x4F, 't');
  copy.core.TypeCell(1, 1, mine);
  copy.Arrive(Greeting(4, 4, kBlankCell));
  copy.Arrive(Cell(1, 1, theirs));
  copy.Arrive(Answer());
  EXPECT_EQ(copy.Grid().GetCell(1, 1), mine);
  copy.Arrive(Confirm(1));
  EXPECT_EQ(copy.Session().PendingRecords(), 0u);
}

// What is kept stays within its bound: past it nothing is kept for that connection, and
// the greeting puts nothing back.
TEST(SharingSession, WhatIsKeptIsBounded) {
  constexpr int kSide = 1024;
  Joining copy(kSide, kSide);
  const std::vector<cell> block(std::size_t{kSide} * kSide, MakeCell(0x1E, 'X'));
  std::size_t sent = 0;
  while (sent <= CSharingSession::kMaxPendingBytes) {
    copy.host.sent.clear();
    copy.core.PutCells(CellRect{0, 0, kSide, kSide}, block.data(), CDocumentCore::Origin::kTyped);
    sent += copy.host.sent.size();
    ASSERT_LE(copy.Session().PendingBytes(), CSharingSession::kMaxPendingBytes);
  }
  EXPECT_EQ(copy.Session().PendingBytes(), 0u);
  copy.core.TypeCell(0, 0, MakeCell(0x1E, 'Y'));
  EXPECT_EQ(copy.Session().PendingBytes(), 0u);
  copy.host.log.clear();
  copy.Arrive(Greeting(kSide, kSide, kBlankCell));
  EXPECT_EQ(copy.Session().PutBackBytes(), 0u);
  EXPECT_EQ(copy.host.log, (std::vector<std::string>{"repaint 0,0,1024,1024"}));
}

// Only a size followed by cells is a greeting, and only it gets this copy's earlier
// changes put back over it. A stream that begins otherwise has no greeting.
TEST(SharingSession, OnlyASizeThenCellsIsAGreeting) {
  const cell typed = MakeCell(0x1E, 'X'), greeted = MakeCell(0x07, 'g');
  Bytes size, row, relayed;
  CRecordEncoder::AppendSize(size, 4, 3);
  CRecordEncoder::AppendInsertRow(row, 2);
  CRecordEncoder::AppendCells(relayed, CellRect{3, 2, 4, 3}, [](int, int) { return MakeCell(7, 'r'); });
  const Bytes greeting = Greeting(4, 3, greeted);
  struct Case {
    const char* name;
    Bytes before;
    bool putBack;
  };
  Bytes sizeThenRow = size;
  sizeThenRow.insert(sizeThenRow.end(), row.begin(), row.end());
  const std::vector<Case> cases = {
      {"the greeting first", {}, true},
      {"relayed cells first", relayed, false},
      {"a relayed row first", row, false},
      {"a row between a size and cells", sizeThenRow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Joining copy(4, 3);
    copy.core.TypeCell(1, 1, typed);
    copy.Arrive(c.before);
    copy.Arrive(greeting);
    EXPECT_EQ(copy.Grid().GetCell(1, 1), c.putBack ? typed : greeted);
    EXPECT_EQ(copy.Session().PutBackBytes(), c.putBack ? 22u : 0u);
  }

  Joining copy(4, 3);
  copy.core.TypeCell(1, 1, typed);
  EXPECT_EQ(copy.Session().PendingBytes(), 22u);
  copy.connection.Stop();
  EXPECT_EQ(copy.Session().PendingBytes(), 0u) << "the connection ended first";
  EXPECT_FALSE(copy.core.IsShared());
}

// A server of the original records greets and never answers: once the greeting has
// been laid under this copy's records and the answer is overdue, nothing more is kept.
TEST(SharingSession, AServerThatNeverAnswersKeepsNothingAfterItsGreeting) {
  Joining copy;
  const cell typed = MakeCell(0x1E, 'X');
  copy.core.TypeCell(1, 1, typed);
  copy.Arrive(Greeting(4, 4, kBlankCell));
  EXPECT_EQ(copy.Grid().GetCell(1, 1), typed);
  EXPECT_TRUE(copy.Session().AwaitingAnswer());
  copy.Session().AnswerOverdue();
  EXPECT_EQ(copy.Session().PendingRecords(), 0u);
  for (int i = 0; i < 100; ++i) copy.core.TypeCell(i % 4, 2, typed);
  EXPECT_EQ(copy.Session().PendingRecords(), 0u);
  EXPECT_TRUE(copy.core.IsShared()) << "the original records still travel";
  EXPECT_FALSE(copy.connection.SpeaksExtension());
}

// Back on a server started again from an older picture (another session): the copy is
// told, with this window's picture from just before, so that what the server had once
// confirmed here is not silently thrown away. A server that still has it says nothing.
TEST(SharingSession, AServerStartedAgainWithAnOlderPictureIsToldOf) {
  const cell mine = MakeCell(0x1E, 'm');
  for (const bool lostWork : {true, false}) {
    SCOPED_TRACE(lostWork ? "the server lost it" : "the server has it");
    Joining copy;
    Bytes first = Greeting(4, 4, kBlankCell);
    for (const Bytes& b : {Answer(), Ext(CExtensionRecord{EXT_SESSION, {7, 70}, {}})}) first.insert(first.end(), b.begin(), b.end());
    copy.Arrive(first);
    copy.core.TypeCell(1, 1, mine);
    copy.Arrive(Confirm(1));
    copy.connection.Suspend();
    copy.connection.Resume("me");
    Bytes back;
    CRecordEncoder::AppendSize(back, 4, 4);
    CRecordEncoder::AppendCells(back, CellRect{0, 0, 4, 4},
                                [&](int x, int y) { return x == 1 && y == 1 && !lostWork ? mine : kBlankCell; });
    for (const Bytes& b : {Answer(), Ext(CExtensionRecord{EXT_SESSION, {8, 80}, {}})}) back.insert(back.end(), b.begin(), b.end());
    copy.Arrive(back);
    ASSERT_EQ(copy.host.older != nullptr, lostWork);
    if (lostWork) {
      EXPECT_EQ(copy.host.older->GetCell(1, 1), mine);
    }
  }
}

}  // namespace
