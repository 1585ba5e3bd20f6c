// CClientSocket against a real socket: what it applies from the records the server
// sends, what it sends for local changes, and how it ends.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpSocket>
#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "client_fixture.h"
#include "records/record_encoder.h"
#include "model/row_cell_grid.h"
#include "records/records.h"

namespace {

Bytes Size(int w, int h) {
  Bytes b;
  CRecordEncoder::AppendSize(b, w, h);
  return b;
}

// The cells of rect numbered from first, row by row.
Bytes Cells(CellRect rect, cell first) {
  Bytes b;
  cell next = first;
  CRecordEncoder::AppendCells(b, rect, [&next](int, int) { return next++; });
  return b;
}

Bytes Insert(int row) {
  Bytes b;
  CRecordEncoder::AppendInsertRow(b, row);
  return b;
}

Bytes Tag(std::int32_t tag) {
  Bytes b;
  CRecordEncoder::AppendInt(b, tag);
  return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<cell> Cells(CCellGrid& g) {
  std::vector<cell> out;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) out.push_back(g.GetCell(x, y));
  return out;
}

const Bytes kTerminate = {0, 0, 0, 0};
const char* const kTerminated = "Connection Terminated";

using ClientSocket = ClientFixture;

// A 3 x 2 greeting, a relayed cell, an inserted row, unassigned tags and one more cell:
// wherever the stream is cut, the client ends in the same state, having acted on every
// cell that was complete before the cut.
TEST_F(ClientSocket, RecordsSplitAnywhereApplyTheSame) {
  const cell b = 0x1100;
  const Bytes stream = Concat({Size(3, 2), Cells({0, 0, 3, 2}, b), Cells({1, 1, 2, 2}, 0x4E41),
                               Insert(0), Tag(3), Tag(5), Cells({0, 0, 1, 1}, 0x1F42)});
  const std::vector<cell> finalCells = {0x1F42,    kBlankCell, kBlankCell,
                                        b,         cell(b + 1), cell(b + 2)};
  const std::vector<CellRect> finalRects = {{0, 0, 3, 2}, {1, 1, 2, 2}, {0, 0, 3, 2}, {0, 0, 1, 1}};
  const std::size_t greetingCells = kSizeRecordBytes + kCellsHeaderBytes;

  std::size_t sent = 0;
  for (std::size_t split = 1; split < stream.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    view.rects.clear();
    peer.Send(Bytes(stream.begin(), stream.begin() + static_cast<long>(split)));
    sent += split;
    ASSERT_TRUE(PumpUntil([&] { return stats.bytes >= sent; }));
    // Until the greeting is complete, its cells are the only ones the grid has seen.
    if (split >= kSizeRecordBytes && split <= greetingCells + 6 * kCellBytes) {
      ASSERT_EQ(Grid().width, 3);
      ASSERT_EQ(Grid().height, 2);
      const std::size_t done = split <= greetingCells ? 0 : (split - greetingCells) / 2;
      for (std::size_t i = 0; i < done; ++i)
        EXPECT_EQ(Grid().GetCell(int(i % 3), int(i / 3)), cell(b + i)) << "cell " << i;
    }
    peer.Send(Bytes(stream.begin() + static_cast<long>(split), stream.end()));
    sent += stream.size() - split;
    ASSERT_TRUE(PumpUntil([&] { return stats.bytes >= sent; }));
    EXPECT_EQ(Cells(Grid()), finalCells);
    // The size record alone repaints nothing; the cells that follow do.
    EXPECT_EQ(view.rects, finalRects);
  }
  EXPECT_TRUE(modal.GetShown().empty());
}

TEST_F(ClientSocket, BurstIsHandledInOneNotification) {
  const Bytes burst = Concat({Size(4, 3), Cells({0, 0, 4, 3}, 0x0700), Insert(1),
                              Cells({3, 2, 4, 3}, 0x2F41), Insert(2)});
  peer.Send(burst);
  ASSERT_TRUE(PumpUntil([&] { return stats.bytes >= burst.size(); }));
  EXPECT_EQ(stats.notifications, 1);
  EXPECT_EQ(Cells(Grid()),
            (std::vector<cell>{0x0700, 0x0701, 0x0702, 0x0703, kBlankCell, kBlankCell,
                               kBlankCell, kBlankCell, kBlankCell, kBlankCell, kBlankCell,
                               kBlankCell}));
  EXPECT_EQ(view.rects.size(), 4u);
}

// A typed character is one 22-byte REC_CELLS; an inserted row one 8-byte record.
TEST_F(ClientSocket, SendsOneRecordPerChange) {
  Grid().SetCell(5, 2, MakeCell(0x1F, 0x41));
  Client()->SendCells(&Grid(), 5, 2, 6, 3);
  Client()->SendCells(&Grid(), 6, 3, 5, 2);  // handed over the wrong way round
  Client()->SendInsertRow(10);
  const Bytes cellRecord = {0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x02, 0, 0, 0,
                            0x06, 0, 0, 0, 0x03, 0, 0, 0, 0x1F, 0x41};
  const Bytes expected = Concat({cellRecord, cellRecord, {0x04, 0, 0, 0, 0x0A, 0, 0, 0}});
  ASSERT_TRUE(peer.WaitForReceived(expected.size()));
  PumpBriefly();
  EXPECT_EQ(peer.Received(), expected);
}

TEST_F(ClientSocket, BreakingSendsTerminateThenCloses) {
  doc.CloseClientSocket();
  EXPECT_EQ(doc.m_pClientSocket, nullptr);
  ASSERT_TRUE(peer.WaitForClientClose());
  EXPECT_EQ(peer.Received(), kTerminate);
  EXPECT_TRUE(modal.GetShown().empty());
}

// The rest of a burst after REC_TERMINATE goes with the connection.
TEST_F(ClientSocket, TerminateAnswersAndDropsWhatFollows) {
  peer.Send(Concat({Cells({0, 0, 1, 1}, 0x1F41), kTerminate, Cells({1, 0, 2, 1}, 0x1F42)}));
  ASSERT_TRUE(WaitUntilAlone());
  EXPECT_EQ(Grid().GetCell(0, 0), 0x1F41);
  EXPECT_EQ(Grid().GetCell(1, 0), kBlankCell);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kTerminated});
  ASSERT_TRUE(peer.WaitForClientClose());
  EXPECT_EQ(peer.Received(), kTerminate);
}

// A server that just closes after it has spoken is a connection lost, not a session
// ended: records before the close still count, no box is shown, the window goes on
// drawing, and it connects again by itself; what was drawn meanwhile goes out after the
// new greeting (this peer, like a server of the original records, never answers).
TEST_F(ClientSocket, AServerThatGoesWithoutAWordIsLostAndJoinedAgain) {
  Client()->SetRetryUnit(20);
  Client()->SetAnswerGrace(50);
  peer.Send(Cells({2, 2, 3, 3}, 0x1F43));
  ASSERT_TRUE(PumpUntil([&] { return Grid().GetCell(2, 2) == 0x1F43; }));
  peer.Connection()->disconnectFromHost();
  ASSERT_TRUE(PumpUntil([&] { return Client()->GetPhase() == CClientSocket::Phase::kLost; }));
  EXPECT_EQ(Grid().GetCell(2, 2), 0x1F43);
  EXPECT_TRUE(modal.GetShown().empty());
  EXPECT_NE(doc.ConnectionState().find("was lost; reconnecting in"), std::string::npos) << doc.ConnectionState();

  const cell away = MakeCell(0x2E, 'w');
  doc.Core().TypeCell(1, 1, away);
  ASSERT_TRUE(peer.Accept());
  peer.Send(Concat({Size(4, 3), Cells({0, 0, 4, 3}, 0x0701)}));
  const Bytes record = Cells({1, 1, 2, 2}, away);
  ASSERT_TRUE(PumpUntil([&] {
    const Bytes& raw = peer.Raw();
    return raw.size() >= record.size() && std::equal(record.begin(), record.end(), raw.end() - record.size());
  }));
  EXPECT_EQ(Grid().GetCell(1, 1), away);
  EXPECT_EQ(Grid().GetCell(0, 0), 0x0701);
  EXPECT_EQ(Client()->GetPhase(), CClientSocket::Phase::kConnected);
  EXPECT_TRUE(modal.GetShown().empty());
}

// Sends on a connection that has gone away neither crash nor block, and the connection
// can be deleted at once, before anything noticed the loss.
TEST_F(ClientSocket, SendingToAGoneServerIsHarmless) {
  peer.Connection()->abort();
  for (int i = 0; i < 3; ++i) {
    Client()->SendCells(&Grid(), 0, 0, Grid().width, Grid().height);
    Client()->SendInsertRow(0);
  }
  doc.CloseClientSocket();
  EXPECT_EQ(doc.m_pClientSocket, nullptr);
  PumpBriefly();
  EXPECT_TRUE(modal.GetShown().empty());
}

TEST_F(ClientSocket, SendingToAGoneServerIsNoticedLater) {
  peer.Connection()->abort();
  Client()->SendCells(&Grid(), 0, 0, 1, 1);
  ASSERT_TRUE(WaitUntilAlone());
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{kTerminated});
}

// Cells outside the grid are read and dropped, rows outside it insert nothing, and the
// stream stays in step for the record after them.
TEST_F(ClientSocket, OutsideTheGridChangesNothing) {
  const Bytes stream =
      Concat({Size(3, 2), Cells({0, 0, 3, 2}, 0x0500), Cells({-1, -1, 2, 2}, 0x0A00),
              Insert(2), Insert(-1), Insert(INT_MAX), Cells({2, 1, 3, 2}, 0x0B00)});
  peer.Send(stream);
  ASSERT_TRUE(PumpUntil([&] { return stats.bytes >= stream.size(); }));
  EXPECT_EQ(Cells(Grid()),
            (std::vector<cell>{0x0A04, 0x0A05, 0x0502, 0x0A07, 0x0A08, 0x0B00}));
  EXPECT_EQ(view.rects, (std::vector<CellRect>{{0, 0, 3, 2}, {0, 0, 2, 2}, {2, 1, 3, 2}}));
  EXPECT_NE(doc.m_pClientSocket, nullptr);
}

TEST_F(ClientSocket, InsertedRowKeepsTheHeightAndRepaintsAll) {
  peer.Send(Concat({Size(2, 3), Cells({0, 0, 2, 3}, 0x0100), Insert(1)}));
  ASSERT_TRUE(PumpUntil([&] { return view.rects.size() == 2; }));
  EXPECT_EQ(Grid().height, 3);
  EXPECT_EQ(Cells(Grid()),
            (std::vector<cell>{0x0100, 0x0101, kBlankCell, kBlankCell, 0x0102, 0x0103}));
  EXPECT_EQ(view.rects.back(), (CellRect{0, 0, 2, 3}));
}

class ClientSocketBadSize : public ClientFixture,
                           public ::testing::WithParamInterface<std::pair<int, int>> {};

// An impossible picture size ends the connection; the picture stays as it was.
TEST_P(ClientSocketBadSize, IsAProtocolError) {
  Grid().SetCell(1, 1, 0x1F41);
  const auto [w, h] = GetParam();
  peer.Send(Concat({Size(w, h), Cells({0, 0, 1, 1}, 0x1F42)}));
  ASSERT_TRUE(WaitUntilAlone());
  EXPECT_EQ(Grid().width, 80);
  EXPECT_EQ(Grid().height, 200);
  EXPECT_EQ(Grid().GetCell(1, 1), 0x1F41);
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_NE(modal.MessageTexts()[0].find("picture size"), std::string::npos);
  ASSERT_TRUE(peer.WaitForClientClose());
  EXPECT_EQ(peer.Received(), kTerminate);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClientSocketBadSize,
                         ::testing::Values(std::pair{-1, 200}, std::pair{80, -1},
                                           std::pair{65536, 65536},
                                           std::pair{INT_MAX, 0},
                                           // 64 Mi rows: one allocation each.
                                           std::pair{1, 64 * 1024 * 1024}));

// A grid that cannot get memory for a new row, as under a memory limit.
class COutOfMemoryGrid : public CRowCellGrid {
 public:
  using CRowCellGrid::CRowCellGrid;
  void InsertRow(int) override { throw std::bad_alloc(); }
};

// An allocation that fails while a record is applied ends the connection as a bad size
// would; it never escapes into the event loop, and the picture stays as it was.
TEST_F(ClientSocket, AFailedAllocationIsAProtocolError) {
  doc.GetPicture()->grid = std::make_unique<COutOfMemoryGrid>(80, 200);
  Grid().SetCell(0, 0, 0x1F41);
  peer.Send(Concat({Insert(0), Cells({1, 0, 2, 1}, 0x1F42)}));
  ASSERT_TRUE(WaitUntilAlone());
  EXPECT_EQ(Grid().GetCell(0, 0), 0x1F41);
  EXPECT_EQ(Grid().GetCell(1, 0), kBlankCell);
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_NE(modal.MessageTexts()[0].find("picture size"), std::string::npos);
}

// A server that never reads: what waits unsent stays within the bound, and past it the
// connection ends with a clear message while the picture stays as it is.
TEST_F(ClientSocket, AServerThatDoesNotReadIsLeftBeforeTooMuchPilesUp) {
  peer.StopReading();
  Grid().SetCell(0, 0, 0x1F41);
  // Whole pictures, 8 MiB a time, as Load sends them while connected.
  Bytes pictures;
  while (pictures.size() < (std::size_t{8} << 20)) {
    const Bytes one = Cells({0, 0, 80, 200}, 0x0100);
    pictures.insert(pictures.end(), one.begin(), one.end());
  }
  std::uint64_t mostUnsent = 0;
  for (int i = 0; i < 40 && Client() != nullptr; ++i) {
    Client()->SendRecords(pictures);
    if (Client() != nullptr) mostUnsent = std::max(mostUnsent, Client()->UnsentBytes());
    PumpBriefly();
  }
  EXPECT_EQ(Client(), nullptr);
  EXPECT_GT(mostUnsent, 0u);
  EXPECT_LE(mostUnsent, CClientSocket::kMaxUnsentBytes);
  EXPECT_EQ(modal.MessageTexts(),
            std::vector<std::string>{"The server is not reading; the connection has been closed."});
  EXPECT_EQ(Grid().GetCell(0, 0), 0x1F41);
}

// A grid that counts how often it is resized (every resize blanks every cell).
class CCountingResizeGrid : public CRowCellGrid {
 public:
  using CRowCellGrid::CRowCellGrid;
  BOOL Resize(int width, int height) override {
    ++resizes;
    return CRowCellGrid::Resize(width, height);
  }
  int resizes = 0;
};

// A burst that costs far more to apply than to send: resizes that each take a slice's
// work, then megabytes of cells. It is decoded a slice a turn: an event posted when the
// burst begins to arrive is handled long before the burst is decoded, what waits
// undecoded stays within the bound, and the picture ends as the burst says.
TEST_F(ClientSocket, AHostileBurstIsDecodedInSlicesWhileTheEventLoopTurns) {
  Bytes attack;
  const auto append = [&attack](const Bytes& b) { attack.insert(attack.end(), b.begin(), b.end()); };
  for (int i = 0; i < 40; ++i) {
    // A cell after each size, so that no resize is superseded by the next.
    append(Size(1024, 1024 - i % 2));
    append(Cells({0, 0, 1, 1}, 0x0100 + i));
  }
  const std::size_t resizesEnd = attack.size();
  while (attack.size() < resizesEnd + (std::size_t{4} << 20)) append(Cells({0, 0, 512, 64}, 0x0200));
  append(Cells({5, 5, 6, 6}, 0x1F51));

  QObject context;
  std::uint64_t decodedWhenHandled = UINT64_MAX;
  stats.onFirst = [&] {
    QMetaObject::invokeMethod(
        &context, [&] { decodedWhenHandled = Client() != nullptr ? Client()->DecodedBytes() : 0; },
        Qt::QueuedConnection);
  };
  std::uint64_t mostHeld = 0;
  peer.Send(attack);
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (Client() == nullptr) return true;
        mostHeld = std::max(mostHeld, Client()->HeldBytes());
        return Client()->DecodedBytes() == attack.size();
      },
      60000));
  ASSERT_NE(Client(), nullptr) << (modal.MessageTexts().empty() ? "" : modal.MessageTexts()[0]);
  EXPECT_LT(decodedWhenHandled, resizesEnd) << "the posted event waited for the resizes";
  EXPECT_LE(std::max(mostHeld, stats.mostHeld), CClientSocket::kMaxHeldBytes);
  EXPECT_EQ(Grid().width, 1024);
  EXPECT_EQ(Grid().height, 1023);
  EXPECT_EQ(Grid().GetCell(5, 5), 0x1F51);
  EXPECT_EQ(Grid().GetCell(0, 0), 0x0200);
}

// Sizes that follow one another in a burst end as the last of them: one resize, not one
// per record.
TEST_F(ClientSocket, ASizeSupersededInTheSameBurstIsNotApplied) {
  doc.GetPicture()->grid = std::make_unique<CCountingResizeGrid>(80, 200);
  auto& grid = static_cast<CCountingResizeGrid&>(Grid());
  Bytes burst;
  for (int i = 0; i < 40; ++i) {
    const Bytes size = Size(2048, 512 - i);
    burst.insert(burst.end(), size.begin(), size.end());
  }
  const Bytes cell = Cells({1, 1, 2, 2}, 0x1F41);
  burst.insert(burst.end(), cell.begin(), cell.end());
  peer.Send(burst);
  ASSERT_TRUE(PumpUntil([&] { return Client() == nullptr || Client()->DecodedBytes() == burst.size(); }));
  ASSERT_NE(Client(), nullptr);
  EXPECT_EQ(grid.resizes, 1);
  EXPECT_EQ(grid.width, 2048);
  EXPECT_EQ(grid.height, 512 - 39);
  EXPECT_EQ(grid.GetCell(1, 1), 0x1F41);
}

// The greeting is a picture the server took before this copy's first records reached it.
// What this copy changed meanwhile, before the greeting or while it arrives, is put back
// over it in the order it was sent (a row as well as cells), repainted, and neither sent
// again nor made an undo step of its own.
TEST_F(ClientSocket, ChangesMadeBeforeTheGreetingIsAppliedArePutBackOverIt) {
  CDocumentCore& core = doc.Core();
  core.History().SetClock([] { return std::int64_t{0}; });
  const cell a = MakeCell(0x1F, 'a'), c = MakeCell(0x3D, 'c');
  core.TypeCell(1, 0, a);
  core.InsertRow(1, CDocumentCore::Origin::kTyped);
  const Bytes greeting = Concat({Size(4, 3), Cells({0, 0, 4, 3}, 0x0700)});
  const std::size_t firstRow = kSizeRecordBytes + kCellsHeaderBytes + 4 * kCellBytes;
  peer.Send(Bytes(greeting.begin(), greeting.begin() + static_cast<long>(firstRow)));
  ASSERT_TRUE(PumpUntil([&] { return Grid().width == 4 && Grid().GetCell(3, 0) == 0x0703; }));
  core.TypeCell(2, 2, c);  // in a row the greeting has yet to bring
  const std::size_t ownBytes = 22 + 8 + 22;
  ASSERT_TRUE(peer.WaitForReceived(ownBytes));

  view.rects.clear();
  peer.Send(Bytes(greeting.begin() + static_cast<long>(firstRow), greeting.end()));
  ASSERT_TRUE(PumpUntil([&] { return !view.rects.empty(); }));
  PumpBriefly();
  // What the server made of its picture and the same three records, in their order.
  EXPECT_EQ(Cells(Grid()), (std::vector<cell>{0x0700, a, 0x0702, 0x0703,                     //
                                              kBlankCell, kBlankCell, kBlankCell, kBlankCell,  //
                                              0x0704, 0x0705, c, 0x0707}));
  EXPECT_EQ(view.rects, (std::vector<CellRect>{{0, 0, 4, 3}, {1, 0, 2, 1}, {0, 1, 4, 3}, {2, 2, 3, 3}}));
  EXPECT_EQ(peer.Received().size(), ownBytes);
  // The greeting's size took the steps before it; the one typed since stays, alone.
  ASSERT_TRUE(core.CanUndo());
  core.Undo();
  EXPECT_FALSE(core.CanUndo());
  EXPECT_TRUE(modal.GetShown().empty());
}

// A server of the original records greets and never answers the announcement: once the
// greeting has had this copy's records laid over it and the answer is overdue, nothing
// is kept for it any more.
TEST_F(ClientSocket, AServerThatNeverAnswersHasNothingKeptOnceTheAnswerIsOverdue) {
  Client()->SetAnswerGrace(50);
  const cell a = MakeCell(0x1F, 'a');
  doc.Core().TypeCell(1, 0, a);
  EXPECT_EQ(Client()->Connection().Session().PendingRecords(), 1u);
  peer.Send(Concat({Size(4, 3), Cells({0, 0, 4, 3}, 0x0700)}));
  ASSERT_TRUE(PumpUntil([&] { return Grid().width == 4 && Grid().GetCell(1, 0) == a; }));
  ASSERT_TRUE(PumpUntil([&] { return Client()->Connection().Session().PendingRecords() == 0; }));
  doc.Core().TypeCell(2, 0, a);
  EXPECT_EQ(Client()->Connection().Session().PendingRecords(), 0u);
  EXPECT_FALSE(doc.SpeaksExtension());
  EXPECT_TRUE(modal.GetShown().empty());
}

// Back on a restarted server that lost what it had confirmed here, the window offers its
// own picture: Yes sends it as one change of this copy, No keeps the server's.
TEST_F(ClientSocket, AWindowNewerThanItsServerOffersItsPicture) {
  peer.Send(Concat({Size(4, 3), Cells({0, 0, 4, 3}, 0x0700)}));
  ASSERT_TRUE(PumpUntil([&] { return Grid().width == 4; }));
  CRowCellGrid mine(4, 3);
  mine.Fill(0x1E, 'm');
  const std::size_t before = peer.Received().size();
  modal.QueueMessageAnswer(IDNO);
  doc.OfferOwnPicture(mine);
  EXPECT_EQ(Grid().GetCell(2, 2), 0x070A);
  modal.QueueMessageAnswer(IDYES);
  doc.OfferOwnPicture(mine);
  EXPECT_EQ(Grid().GetCell(2, 2), MakeCell(0x1E, 'm'));
  ASSERT_TRUE(peer.WaitForReceived(before + kCellsHeaderBytes + 4 * 3 * kCellBytes));
  EXPECT_EQ(modal.GetShown().size(), 2u);
  EXPECT_EQ(modal.MessageTexts().front().rfind("The server's picture is older than this window's", 0), 0u);
}

TEST(ClientSocketJoin, ARefusedPortIsToldByTheHandlerNamingTheServer) {
  CScriptedModalService modal;
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const unsigned port = probe.serverPort();
  probe.close();
  std::string told = "(not told)";
  auto* socket = new CClientSocket(nullptr, {}, [&](const std::string& failure) { told = failure; });
  std::string failure;
  ASSERT_TRUE(socket->Join("127.0.0.1", port, failure));  // returns before the answer
  EXPECT_TRUE(socket->IsConnecting());
  ASSERT_TRUE(PumpUntil([&] { return told != "(not told)"; }));
  EXPECT_EQ(told, "Unable to connect to server!\n127.0.0.1:" + std::to_string(port) +
                      " refused the connection: nothing is serving on port " + std::to_string(port) + " there.");
  EXPECT_FALSE(socket->IsConnecting());
  delete socket;
  EXPECT_TRUE(modal.GetShown().empty());
}

TEST(ClientSocketJoin, EachFailureHasItsOwnTextUnderTheFirstLine) {
  using R = CSocket::ConnectResult;
  const struct {
    R result;
    const char* text;
  } cases[] = {
      {R::kRefused, "Unable to connect to server!\nhost:7011 refused the connection: nothing is serving on port "
                    "7011 there."},
      {R::kHostNotFound, "Unable to connect to server!\nNo computer named \"host\" was found."},
      {R::kTimedOut, "Unable to connect to server!\nhost:7011 did not answer within 10 seconds."},
      {R::kFailed, "Unable to connect to server!\nhost:7011: Network unreachable."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CClientSocket::JoinFailureText(c.result, "host", 7011, "Network unreachable"), c.text);
  }
  // An empty address never starts an attempt.
  CClientSocket socket(nullptr, {});
  std::string failure;
  EXPECT_FALSE(socket.Join("", 7011, failure));
  EXPECT_EQ(failure.substr(0, failure.find('\n')), "Unable to connect to server!");
  EXPECT_NE(failure.find("No server address was given"), std::string::npos);
  EXPECT_FALSE(socket.IsConnecting());
}

TEST(ClientSocketJoin, WhatIsSentWhileConnectingArrivesOnceConnected) {
  CLoopbackPeer peer;
  bool joined = false;
  CClientSocket socket(nullptr, {}, [&](const std::string& failure) { joined = failure.empty(); });
  std::string failure;
  ASSERT_TRUE(socket.Join("127.0.0.1", peer.Port(), failure));
  const Bytes record = {0x01, 0x00, 0x00, 0x00};
  socket.SendRecords(record);  // still connecting
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(PumpUntil([&] { return joined; }));
  // The bytes may be there before the peer listens for their arrival: read them as they are.
  QTcpSocket* end = peer.Connection();
  ASSERT_TRUE(PumpUntil([&] { return end->bytesAvailable() >= static_cast<qint64>(record.size()); }));
  const QByteArray got = end->read(static_cast<qint64>(record.size()));
  EXPECT_EQ(Bytes(got.begin(), got.end()), record);
}

TEST(ClientSocketJoin, AServerThatNeverGreetsIsReportedAndLeft) {
  CLoopbackPeer peer;
  std::string ended;
  CClientSocket* socket = nullptr;
  socket = new CClientSocket(nullptr, [&](const std::string& message) {
    ended = message;
    delete socket;
    socket = nullptr;
  });
  socket->SetGreetingTimeout(50);
  std::string failure;
  ASSERT_TRUE(socket->Join("127.0.0.1", peer.Port(), failure));
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(PumpUntil([&] { return socket == nullptr; }));
  EXPECT_EQ(ended, "Unable to connect to server!\n127.0.0.1:" + std::to_string(peer.Port()) +
                       " accepted the connection but sent no picture within 10 seconds.");
}

TEST(ClientSocketJoin, AGreetingStartedInTimeKeepsTheConnection) {
  CLoopbackPeer peer;
  bool ended = false;
  CClientSocket socket(nullptr, [&](const std::string&) { ended = true; });
  socket.SetGreetingTimeout(50);
  std::string failure;
  ASSERT_TRUE(socket.Join("127.0.0.1", peer.Port(), failure));
  ASSERT_TRUE(peer.Accept());
  Bytes greeting;
  CRecordEncoder::AppendSize(greeting, 2, 1);
  peer.Send(greeting);
  ASSERT_TRUE(PumpUntil([&] { return socket.DecodedBytes() == greeting.size(); }));
  PumpUntil([] { return false; }, 150);
  EXPECT_FALSE(ended);
}

TEST(ClientSocketConnect, ReachesAServerByHostName) {
  CLoopbackPeer peer;
  CClientSocket socket(nullptr, {});
  std::string failure;
  ASSERT_TRUE(socket.Join("localhost", peer.Port(), failure)) << failure;
  ASSERT_TRUE(peer.Accept());
}

}  // namespace
