// The connection's side of the wire extension, without a socket: records fed to the core
// as a server would send them. Unconfirmed changes stay on top of whatever arrives, in
// the server's order, rows inserted included; chat is checked before it goes; the
// description travels in both directions.

#include "core/sharing_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/extension_record.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class CConnectedHost : public CDocumentCore::Host {
 public:
  void SetModified() override {}
  bool IsConnected() const override { return true; }
  void SendRecords(const Bytes& bytes) override { sent.insert(sent.end(), bytes.begin(), bytes.end()); }
  void RepaintCells(const CellRect&) override {}
  void RepaintAll() override {}
  void DescriptionChanged() override { ++descriptions; }
  Bytes sent;
  int descriptions = 0;
};

// A connected core that has announced, been greeted with a blank 4 x 4 picture and
// answered, with what arrives fed as the connection feeds it.
struct Connected {
  CConnectedHost host;
  CDocumentCore core{&host};
  CRecordApplier applier{&core};
  CRecordDecoder decoder{applier, CRecordDecoder::Role::kClient};
  Connected() {
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 4, 4), CDocumentCore::Origin::kOpened);
    host.SendRecords(core.Sharing().Start("me"));
    Bytes greeting;
    CRecordEncoder::AppendSize(greeting, 4, 4);
    CRecordEncoder::AppendCells(greeting, CellRect{0, 0, 4, 4}, [](int, int) { return MakeCell(7, ' '); });
    CExtensionRecord{EXT_HELLO, {kExtensionVersion, 3}, {}}.AppendTo(greeting);
    Arrive(greeting);
    host.sent.clear();
  }
  void Arrive(const Bytes& bytes) { decoder.Feed(bytes.data(), bytes.size()); }
  const CCellGrid& Grid() const { return *core.GetPicture()->grid; }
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
    EXPECT_EQ(copy.core.Sharing().PendingRecords(), c.own.size());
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
    EXPECT_EQ(copy.core.Sharing().PendingRecords(), 0u);
  }
}

TEST(SharingSession, ChatIsCheckedBeforeItGoes) {
  Connected copy;
  EXPECT_TRUE(copy.core.SpeaksExtension());
  std::string accented;
  for (int i = 0; i < 500; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(copy.core.SendChat(accented));  // 500 characters, 1000 bytes
  EXPECT_FALSE(copy.core.SendChat(accented + "x"));
  EXPECT_FALSE(copy.core.SendChat("\xC3"));
  EXPECT_FALSE(copy.core.SendChat(""));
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
  from.core.SendDescription();
  to.Arrive(from.host.sent);
  EXPECT_EQ(to.host.descriptions, 1);
  EXPECT_EQ(to.core.Sauce().title, "Caf\x82");
  EXPECT_EQ(to.core.Sauce().author, "me");
  EXPECT_EQ(to.core.Sauce().comments, (std::vector<std::string>{"", "second line"}));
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
  const auto& people = copy.core.Presence().Participants();
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(people[0].alias, "Ann");
  EXPECT_EQ(people[0].colour, 9);
  EXPECT_EQ(people[0].col, 2);
  EXPECT_EQ(people[0].row, 3);
  EXPECT_EQ(people[0].selection.right, 2);
  EXPECT_TRUE(people[0].idle);
  // The joins and the leave are noted in the chat.
  EXPECT_EQ(copy.core.Presence().Chat().size(), 3u);
}

}  // namespace
