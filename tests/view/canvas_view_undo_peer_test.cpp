// Undo across a connection: a peer on 127.0.0.1 changes one of the cells this copy typed;
// undo takes back only the others, sends them as one record, and the peer's cell stays.
// Then two documents joined through a relay on 127.0.0.1, each undoing its own changes.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <utility>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "net/client_socket.h"
#include "records/record_encoder.h"
#include "support/loopback_peer.h"
#include "view/canvas_view.h"

namespace {

class UndoPeerTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    auto* socket = m_pDoc->CreateClientSocket();
    m_pDoc->m_pClientSocket = socket;
    std::string failure;
    ASSERT_TRUE(socket->Join("127.0.0.1", m_peer.Port(), failure)) << failure;
    ASSERT_TRUE(m_peer.Accept());
  }
  CLoopbackPeer m_peer;
};

TEST_F(UndoPeerTest, UndoKeepsTheOthersLaterChangeAndSendsWhatItRestored) {
  m_pDoc->Core().History().SetClock([] { return std::int64_t{0}; });  // the typing is one step
  Place(10, 3);
  for (char ch : {'a', 'b', 'c'}) m_pView->OnChar(static_cast<unsigned>(ch), 1, 0);
  ASSERT_TRUE(m_peer.WaitForReceived(3 * 22));
  const std::size_t typed = m_peer.Received().size();

  // The other participant writes Z over the b.
  Bytes theirs;
  const cell z = MakeCell(0x4F, 'Z');
  CRecordEncoder::AppendCells(theirs, CellRect{11, 3, 12, 4}, [z](int, int) { return z; });
  m_peer.Send(theirs);
  ASSERT_TRUE(PumpUntil([&] { return Grid().GetCell(11, 3) == z; }));

  Run(ID_EDIT_UNDO);
  EXPECT_EQ(Grid().GetCell(10, 3), kBlankCell);
  EXPECT_EQ(Grid().GetCell(11, 3), z);
  EXPECT_EQ(Grid().GetCell(12, 3), kBlankCell);

  // A REC_CELLS for each stretch of restored cells; the peer's cell is not sent back.
  Bytes restored;
  const auto cells = [&](int x, int y) { return Grid().GetCell(x, y); };
  CRecordEncoder::AppendCells(restored, CellRect{10, 3, 11, 4}, cells);
  CRecordEncoder::AppendCells(restored, CellRect{12, 3, 13, 4}, cells);
  ASSERT_TRUE(m_peer.WaitForReceived(typed + restored.size()));
  PumpBriefly();
  const Bytes& got = m_peer.Received();
  EXPECT_EQ(Bytes(got.begin() + static_cast<std::ptrdiff_t>(typed), got.end()), restored);
}

// Two copies of a picture, each with its own view and connection, joined by a relay on
// 127.0.0.1 that passes what each sends to the other, as a server does.
class TwoCopiesTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    m_pOtherDoc = new CQuorvelDoc;
    m_pOtherDoc->m_bAutoDelete = false;
    ASSERT_TRUE(m_pOtherDoc->OnNewDocument());
    m_pOtherView = new CCanvasView;
    m_pOtherDoc->AddView(m_pOtherView);
    m_pOtherView->OnInitialUpdate();
    m_pOtherView->show();
    for (auto [doc, peer] : {std::pair{m_pDoc, &m_toFirst}, std::pair{m_pOtherDoc, &m_toSecond}}) {
      doc->Core().History().SetClock([] { return std::int64_t{0}; });
      auto* socket = doc->CreateClientSocket();
      doc->m_pClientSocket = socket;
      std::string failure;
      ASSERT_TRUE(socket->Join("127.0.0.1", peer->Port(), failure)) << failure;
      ASSERT_TRUE(peer->Accept());
    }
  }
  void TearDown() override {
    delete m_pOtherView;
    m_pOtherDoc->m_bAutoDelete = true;
    m_pOtherDoc->OnCloseDocument();
    CanvasViewTest::TearDown();
  }
  // Passes on whatever either side sent since the last call.
  void Relay() {
    auto pass = [](CLoopbackPeer& from, std::size_t& done, CLoopbackPeer& to) {
      const Bytes& got = from.Received();
      if (got.size() == done) return;
      to.Send(Bytes(got.begin() + static_cast<std::ptrdiff_t>(done), got.end()));
      done = got.size();
    };
    pass(m_toFirst, m_fromFirst, m_toSecond);
    pass(m_toSecond, m_fromSecond, m_toFirst);
  }
  // Relays until row of both pictures reads text from column 10 on.
  bool BothRead(const std::string& text, int row = 3) {
    auto reads = [&](CQuorvelDoc* doc) {
      const CCellGrid& grid = *doc->GetPicture()->grid;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (CellCharacter(grid.GetCell(10 + static_cast<int>(i), row)) != static_cast<unsigned char>(text[i]))
          return false;
      return true;
    };
    return PumpUntil([&] {
      Relay();
      return reads(m_pDoc) && reads(m_pOtherDoc);
    });
  }
  void TypeIn(CCanvasView* view, int col, const std::string& text) {
    view->m_nCursorCol = col;
    view->m_nCursorRow = 3;
    for (char ch : text) view->OnChar(static_cast<unsigned char>(ch), 1, 0);
  }

  CQuorvelDoc* m_pOtherDoc = nullptr;
  CCanvasView* m_pOtherView = nullptr;
  CLoopbackPeer m_toFirst, m_toSecond;
  std::size_t m_fromFirst = 0, m_fromSecond = 0;
};

TEST_F(TwoCopiesTest, EachCopyUndoesOnlyItsOwnChangesAndTheOtherSeesIt) {
  TypeIn(m_pView, 10, "abc");
  ASSERT_TRUE(BothRead("abc"));
  TypeIn(m_pOtherView, 11, "Z");  // the second copy writes over the b
  ASSERT_TRUE(BothRead("aZc"));

  Run(ID_EDIT_UNDO);  // the first takes its typing back; the Z is not its to take
  EXPECT_TRUE(BothRead(" Z ")) << "the Z stays in both";
  Run(ID_EDIT_REDO);
  EXPECT_TRUE(BothRead("aZc"));

  // The second copy's undo brings back what its Z covered: the first copy's b.
  Run(ID_EDIT_UNDO, m_pOtherView);
  EXPECT_TRUE(BothRead("abc"));
  EXPECT_FALSE(m_pOtherDoc->Core().CanUndo());
  Run(ID_EDIT_REDO, m_pOtherView);
  EXPECT_TRUE(BothRead("aZc"));
}

TEST_F(TwoCopiesTest, ABlockCopiedInOneCopyIsPastedUndoneAndRedoneInTheOther) {
  TypeIn(m_pView, 10, "xyz");
  ASSERT_TRUE(BothRead("xyz"));
  m_pView->SetSelection(10, 3, 12, 3);
  Run(ID_EDIT_COPY);
  m_pOtherView->m_nCursorCol = 10;
  m_pOtherView->m_nCursorRow = 8;
  Run(ID_EDIT_PASTE, m_pOtherView);
  EXPECT_TRUE(BothRead("xyz", 8));
  Run(ID_EDIT_UNDO, m_pOtherView);
  EXPECT_TRUE(BothRead("   ", 8));
  Run(ID_EDIT_REDO, m_pOtherView);
  EXPECT_TRUE(BothRead("xyz", 8));
  EXPECT_TRUE(BothRead("xyz", 3));
  QGuiApplication::clipboard()->clear();
}

}  // namespace

// Both copies draw at once across the same rectangle without touching a cell of the
// other's: each sends only its own cells, so neither blanks the other's and the copies
// end alike.
TEST_F(TwoCopiesTest, CrossingStrokesFromBothCopiesEndAlikeInEach) {
  const auto at = [](int col, int row) { return QPoint(col * 8 + 3, row * 16 + 5); };
  Run(ID_TOOL_FIRST + 1, m_pView);       // the pencil
  Run(ID_TOOL_FIRST + 6, m_pOtherView);  // the line
  m_pView->Editor().SetCharacter('a');
  m_pOtherView->Editor().SetCharacter('b');
  m_pView->OnLButtonDown(MK_LBUTTON, at(10, 3));
  m_pOtherView->OnLButtonDown(MK_LBUTTON, at(13, 3));
  m_pView->OnMouseMove(MK_LBUTTON, at(13, 6));
  m_pOtherView->OnMouseMove(MK_LBUTTON, at(10, 6));
  m_pView->OnLButtonUp(0, at(13, 6));
  m_pOtherView->OnLButtonUp(0, at(10, 6));
  const auto same = [&] {
    Relay();
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x)
        if (Grid().GetCell(x, y) != m_pOtherDoc->GetPicture()->grid->GetCell(x, y)) return false;
    return true;
  };
  ASSERT_TRUE(PumpUntil([&] { return same() && CellCharacter(Grid().GetCell(10, 6)) == 'b'; }));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(CellCharacter(Grid().GetCell(10 + i, 3 + i)), 'a') << i;
    EXPECT_EQ(CellCharacter(Grid().GetCell(13 - i, 3 + i)), 'b') << i;
  }
}
