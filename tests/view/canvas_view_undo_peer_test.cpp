// Undo across a connection: a peer on 127.0.0.1 changes one of the cells this copy typed;
// undo takes back only the others, sends them as one record, and the peer's cell stays.

#include <gtest/gtest.h>

#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "net/client_socket.h"
#include "net/record_encoder.h"
#include "support/loopback_peer.h"
#include "view/canvas_view.h"

namespace {

class UndoPeerTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    auto* socket = m_pDoc->CreateClientSocket();
    m_pDoc->m_pClientSocket = socket;
    ASSERT_TRUE(socket->Create());
    ASSERT_TRUE(socket->Connect("127.0.0.1", m_peer.Port()));
    socket->Init();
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

  // One REC_CELLS of the restored rectangle, which carries the peer's cell as it stands.
  Bytes restored;
  CRecordEncoder::AppendCells(restored, CellRect{10, 3, 13, 4}, [&](int x, int y) { return Grid().GetCell(x, y); });
  ASSERT_TRUE(m_peer.WaitForReceived(typed + restored.size()));
  PumpBriefly();
  const Bytes& got = m_peer.Received();
  EXPECT_EQ(Bytes(got.begin() + static_cast<std::ptrdiff_t>(typed), got.end()), restored);
}

}  // namespace
