// The records a connected view sends: one per edit, nothing for moves and mode changes.
// The server end is a plain QTcpServer on 127.0.0.1 at a port the system picks.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/screen_mode.h"
#include "net/client_socket.h"
#include "support/scripted_modal_service.h"
#include "view/canvas_view.h"

namespace {

constexpr int kWaitMs = 5000;

void Put32(QByteArray& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QByteArray CellsHeader(int left, int top, int right, int bottom) {
  QByteArray r;
  for (int v : {2, left, top, right, bottom}) Put32(r, v);
  return r;
}

class CanvasConnectionTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    auto* socket = m_pDoc->CreateClientSocket();
    m_pDoc->m_pClientSocket = socket;  // the document owns and deletes it
    std::string failure;
    ASSERT_TRUE(socket->Join("127.0.0.1", m_server.serverPort(), failure)) << failure;
    ASSERT_TRUE(m_server.waitForNewConnection(kWaitMs));
    m_pPeer.reset(m_server.nextPendingConnection());
    ASSERT_NE(m_pPeer, nullptr);
    // The copy announces the wire extension first (an EXT_HELLO); this end, like a
    // server of the original records, never answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pPeer->bytesAvailable() >= 4; }, kWaitMs));
    const QByteArray header = m_pPeer->peek(4);
    ASSERT_EQ(static_cast<unsigned char>(header[3]), 0xE5);
    ASSERT_EQ(header[2], 1);
    const int payload = static_cast<unsigned char>(header[0]) + 256 * static_cast<unsigned char>(header[1]);
    Receive(4 * (1 + (payload + 2) / 3));
  }

  // Everything the server end has received once at least count bytes are there (or
  // the wait gave up, which the comparison then shows).
  QByteArray Receive(qint64 count) {
    const bool arrived =
        QTest::qWaitFor([&] { return m_pPeer->bytesAvailable() >= count; }, kWaitMs);
    EXPECT_TRUE(arrived) << m_pPeer->bytesAvailable() << " of " << count << " bytes";
    return m_pPeer->readAll();
  }

  QTcpServer m_server;
  std::unique_ptr<QTcpSocket> m_pPeer;
};

// REC_CELLS for cells from .. to - 1 of row, as the grid holds them now.
QByteArray RowRecord(const CCellGrid& grid, int from, int to, int row) {
  QByteArray r = CellsHeader(from, row, to, row + 1);
  for (int x = from; x < to; ++x) {
    r.append(static_cast<char>(grid.GetAttribute(x, row)));  // low byte first
    r.append(static_cast<char>(grid.GetCharacter(x, row)));
  }
  return r;
}

TEST_F(CanvasConnectionTest, EachEditSendsItsRecordAndNothingElseIsSent) {
  FillDistinct();
  Grid().currentAttribute = 0x1F;
  const struct {
    std::function<void()> act;
    std::function<QByteArray()> record;  // what the act sends, read after it; null: nothing
  } steps[] = {
      {[&] { Place(3, 2); m_pView->OnChar('A', 1, 0); },
       [] { return CellsHeader(3, 2, 4, 3) + QByteArray("\x1F\x41", 2); }},
      {[&] { Run(ID_CURSOR_DOWN); Run(ID_NEXT_FOREGROUND); Run(ID_TOGGLE_INSERT); }, nullptr},
      {[&] { Place(5, 0); Run(ID_BACKSPACE); }, [&] { return RowRecord(Grid(), 4, 80, 0); }},
      {[&] { Place(0, 0); Run(ID_BACKSPACE); }, nullptr},
      {[&] { Place(5, 1); Run(ID_DELETE_CHAR); }, [&] { return RowRecord(Grid(), 5, 80, 1); }},
      {[&] { Place(79, 1); Run(ID_DELETE_CHAR); }, nullptr},
      {[&] { Place(9, 10); Run(ID_NEW_LINE); },  // insert mode is on
       [] {
         QByteArray r;
         Put32(r, 4);
         Put32(r, 11);
         return r;
       }},
      {[&] { Run(ID_TOGGLE_INSERT); Run(ID_NEW_LINE); }, nullptr},
      {[&] { Place(79, 0); Run(ID_TYPE_F4); },  // colours 0x10 since the foreground step
       [] { return CellsHeader(79, 0, 80, 1) + QByteArray("\x10\xDB", 2); }},
  };
  QByteArray expected;
  for (const auto& step : steps) {
    step.act();
    if (step.record) expected += step.record();
  }
  ASSERT_EQ(expected.size(), 22 + (20 + 2 * 76) + (20 + 2 * 75) + 8 + 22);
  EXPECT_EQ(Receive(expected.size()).toHex(' '), expected.toHex(' '));
}

// Load... sends the whole picture as it now is, in one record.
TEST_F(CanvasConnectionTest, LoadSendsTheWholePicture) {
  const std::string path = ::testing::TempDir() + "view_connection_load.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << 'Z' << '\x4E';  // one cell: character first in the file
  }
  const int savedWidth = TheScreenMode().binaryWidth;
  TheScreenMode().binaryWidth = 80;
  CScriptedModalService modal;
  modal.QueueFileAnswer(path);
  Run(ID_LOAD_PICTURE);
  TheScreenMode().binaryWidth = savedWidth;
  std::remove(path.c_str());

  EXPECT_TRUE(m_pDoc->IsModified());
  ASSERT_EQ(Grid().GetCell(0, 0), MakeCell(0x4E, 'Z'));
  // While connected the shared picture keeps its size: the file's row goes in at the top
  // and the whole picture is sent.
  ASSERT_EQ(Grid().width, 80);
  ASSERT_EQ(Grid().height, 200);
  QByteArray expected = CellsHeader(0, 0, 80, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 80; ++x) {
      expected.append(static_cast<char>(Grid().GetAttribute(x, y)));
      expected.append(static_cast<char>(Grid().GetCharacter(x, y)));
    }
  }
  ASSERT_EQ(expected.size(), 20 + 80 * 200 * 2);
  EXPECT_EQ(Receive(expected.size()), expected);
}

}  // namespace
