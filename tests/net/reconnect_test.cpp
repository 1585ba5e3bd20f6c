// Copies that lose their connection to a real server, through a proxy that cuts or
// silently drops it: the window goes on drawing, connects again by itself, and in the end
// every copy and the server hold the same picture, with everything drawn while away.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "doc/quorvel_doc.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "net/client_socket.h"
#include "server/listening_socket.h"
#include "support/fault_proxy.h"
#include "support/loopback_peer.h"
#include "support/same_cells.h"
#include "support/scripted_modal_service.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 8;
// Shortened so that the tests run in seconds; the protocol's own are 3 s and 30 s.
constexpr int kServerAliveMs = 100;
constexpr int kServerSilenceMs = 4000;
constexpr int kCopySilenceMs = 800;

class ReconnectTest : public ::testing::Test {
 protected:
  void SetUp() override { Serve(kWidth, kHeight); }
  // A server of a blank picture of that size, and the proxy before it.
  void Serve(int width, int height) {
    CRowCellGrid start(width, height);
    CServerLiveness liveness;
    liveness.aliveEveryMs = kServerAliveMs;
    liveness.silenceMs = kServerSilenceMs;
    server = std::make_unique<CListeningSocket>(start, liveness);
    ASSERT_TRUE(server->Create(0, "127.0.0.1"));
    ASSERT_TRUE(server->Listen(5));
    proxy = std::make_unique<CFaultProxy>(server->GetPort());
  }
  void TearDown() override {
    for (auto& d : docs) d->CloseClientSocket();
    PumpBriefly();
  }

  // A copy joined to port (the proxy's, or the server's own).
  CQuorvelDoc& Join(unsigned port, const std::string& alias) {
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->m_bAutoDelete = false;
    EXPECT_TRUE(doc->OnNewDocument());
    doc->SetAlias(alias);
    doc->m_pClientSocket = doc->CreateClientSocket();
    doc->m_pClientSocket->SetRetryUnit(50);
    doc->m_pClientSocket->SetSilenceLimit(kCopySilenceMs);
    std::string failure;
    EXPECT_TRUE(doc->m_pClientSocket->Join("127.0.0.1", port, failure)) << failure;
    docs.push_back(std::move(doc));
    return *docs.back();
  }

  static bool Settled(CQuorvelDoc& doc) {
    return doc.m_pClientSocket != nullptr && doc.m_pClientSocket->GetPhase() == CClientSocket::Phase::kConnected &&
           doc.SpeaksExtension() && !doc.Connection()->Session().Holding() &&
           doc.Connection()->Session().PendingRecords() == 0;
  }
  // Every copy settled on the server's picture.
  bool Converged() {
    server->Hub().CopyPicture(expected);
    for (auto& d : docs)
      if (!Settled(*d) || !SameCells(*d->GetPicture()->grid, expected)) return false;
    return true;
  }
  static void Type(CQuorvelDoc& doc, int x, int y, char ch) { doc.Core().TypeCell(x, y, MakeCell(0x1E, ch)); }
  CClientSocket::Phase PhaseOf(CQuorvelDoc& doc) { return doc.m_pClientSocket->GetPhase(); }

  CScriptedModalService modal;
  std::unique_ptr<CListeningSocket> server;
  std::unique_ptr<CFaultProxy> proxy;
  std::vector<std::unique_ptr<CQuorvelDoc>> docs;
  CRowCellGrid expected{1, 1};
};

// Cut in the middle of a stroke: the records in flight, those the server had and those
// it had not, and the ones drawn while away all end in every copy and the server.
TEST_F(ReconnectTest, ACutMidStrokeLosesNothingDrawnOnEitherSide) {
  CQuorvelDoc& ann = Join(proxy->Port(), "ann");
  CQuorvelDoc& bob = Join(server->GetPort(), "bob");
  ASSERT_TRUE(PumpUntil([&] { return Converged(); }));

  // The stroke: the proxy lets the first records through, then cuts.
  ASSERT_TRUE(proxy->CutAfter(22 * 4 + 11, 0));
  for (int x = 0; x < 12; ++x) {
    Type(ann, x, 1, static_cast<char>('a' + x));
    PumpBriefly();
  }
  ASSERT_TRUE(PumpUntil([&] { return PhaseOf(ann) != CClientSocket::Phase::kConnected; }));
  // Drawn on both sides while ann is away, some of it over the same cells.
  for (int x = 0; x < 6; ++x) Type(ann, x, 3, 'w');
  for (int x = 3; x < 9; ++x) Type(bob, x, 3, 'B');
  EXPECT_TRUE(modal.GetShown().empty()) << "a lost connection shows no box";

  ASSERT_TRUE(PumpUntil([&] { return Converged(); }, 15000));
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(CellCharacter(expected.GetCell(x, 1)), 'a' + x) << "the stroke, column " << x;
  for (int x = 0; x < 3; ++x) EXPECT_EQ(CellCharacter(expected.GetCell(x, 3)), 'w');
  EXPECT_GE(proxy->ConnectionsAccepted(), 2);
  EXPECT_EQ(ann.Presence().Participants().size(), 1u);
  EXPECT_TRUE(modal.GetShown().empty());
  // The others were told it was lost and is back, in that order.
  std::vector<std::string> notes;
  for (const CPresence::ChatLine& line : bob.Presence().Chat())
    if (line.notice && line.text.rfind("ann ", 0) == 0) notes.push_back(line.text);
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(notes.end() - 2, notes.end()),
            (std::vector<std::string>{"ann lost the connection", "ann is back"}));
}

// A link gone with the sockets still open is noticed from the server's silence, and the
// copy comes back as itself, taking over its old connection: the others see no one leave
// or join.
TEST_F(ReconnectTest, ASilentlyDroppedLinkIsNoticedAndTheCopyComesBackAsItself) {
  CQuorvelDoc& ann = Join(proxy->Port(), "ann");
  CQuorvelDoc& bob = Join(server->GetPort(), "bob");
  ASSERT_TRUE(PumpUntil([&] { return Converged() && bob.Presence().Participants().size() == 1; }));
  const int annId = bob.Presence().Participants().front().id;
  // Idle for longer than the copy's silence limit: the server's signs of life keep it.
  PumpUntil([] { return false; }, 2 * kCopySilenceMs);
  ASSERT_EQ(PhaseOf(ann), CClientSocket::Phase::kConnected);

  ASSERT_TRUE(proxy->DropSilently(0));
  Type(ann, 2, 2, 'x');
  ASSERT_TRUE(PumpUntil([&] { return PhaseOf(ann) != CClientSocket::Phase::kConnected; }, 10000));
  ASSERT_TRUE(PumpUntil([&] { return Converged(); }, 15000));
  EXPECT_EQ(CellCharacter(expected.GetCell(2, 2)), 'x');
  ASSERT_EQ(bob.Presence().Participants().size(), 1u);
  EXPECT_EQ(bob.Presence().Participants().front().id, annId);
  std::vector<std::string> notes;
  for (const CPresence::ChatLine& line : bob.Presence().Chat())
    if (line.notice) notes.push_back(line.text);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "ann left"), 0) << ::testing::PrintToString(notes);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "ann lost the connection"), 0);
}

// Back after a cut, a copy is sent only the rows that changed meanwhile, not the whole
// picture again, and every copy ends with the server's picture all the same.
TEST_F(ReconnectTest, AReturningCopyIsSentOnlyWhatItMissed) {
  constexpr int kBigWidth = 200, kBigHeight = 100;
  Serve(kBigWidth, kBigHeight);
  CQuorvelDoc& ann = Join(proxy->Port(), "ann");
  CQuorvelDoc& bob = Join(server->GetPort(), "bob");
  ASSERT_TRUE(PumpUntil([&] { return Converged(); }));
  for (int x = 0; x < 5; ++x) Type(ann, x, 0, 'a');
  ASSERT_TRUE(PumpUntil([&] { return Converged(); }));

  ASSERT_TRUE(proxy->Cut(0));
  ASSERT_TRUE(PumpUntil([&] { return PhaseOf(ann) != CClientSocket::Phase::kConnected; }));
  for (int x = 0; x < 5; ++x) Type(ann, x, 4, 'w');
  for (int x = 0; x < 8; ++x) Type(bob, 10 + x, 7, 'B');
  ASSERT_TRUE(PumpUntil([&] { return Converged(); }, 15000));
  EXPECT_EQ(CellCharacter(expected.GetCell(0, 4)), 'w');
  EXPECT_EQ(CellCharacter(expected.GetCell(10, 7)), 'B');
  EXPECT_EQ(proxy->ConnectionsAccepted(), 2);
  // The whole picture is 40 KB; what differed from ann's is one row of 400 bytes.
  const std::int64_t whole = 12 + 20 + 2 * kBigWidth * kBigHeight;
  EXPECT_LT(proxy->BytesFromTarget(1), whole / 10);
}

}  // namespace
