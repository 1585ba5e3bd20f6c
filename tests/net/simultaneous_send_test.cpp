// Two connected ends that send whole pictures to each other at the same moment, more
// than the sockets can hold, must both receive everything: sending never stops reading.

#include <gtest/gtest.h>

#include <QTcpSocket>

#include "client_fixture.h"

namespace {

struct End {
  CQuorvelDoc doc;
  CRecordingView view;

  End() {
    doc.m_bAutoDelete = false;
    doc.OnNewDocument();
    doc.AddView(&view);
  }
  CCellGrid& Grid() { return *doc.GetPicture()->grid; }
};

void Fill(CCellGrid& g, int seed) {
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.SetCell(x, y, static_cast<cell>(seed + x * 7 + y * 131));
}

void Shrink(CClientSocket* s) {
  // Small system buffers, so that a few pictures are far more than the sockets hold.
  s->GetQtSocket()->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 32768);
  s->GetQtSocket()->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 32768);
}

TEST(SimultaneousSend, BothEndsReceiveEverything) {
  CScriptedModalService modal;
  End a;
  End b;
  CDescriptorServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));

  a.doc.m_pClientSocket = a.doc.CreateClientSocket();
  std::string failure;
  ASSERT_TRUE(a.doc.m_pClientSocket->Join("127.0.0.1", server.serverPort(), failure)) << failure;
  ASSERT_TRUE(PumpUntil([&] { return !server.descriptors.empty(); }));
  b.doc.m_pClientSocket = b.doc.CreateClientSocket();
  ASSERT_TRUE(b.doc.m_pClientSocket->Attach(server.descriptors.front()));
  b.doc.m_pClientSocket->Init();
  Shrink(a.doc.m_pClientSocket);
  Shrink(b.doc.m_pClientSocket);

  Fill(a.Grid(), 1);
  Fill(b.Grid(), 5000);
  const std::vector<cell> aCells = [&] {
    std::vector<cell> v;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 80; ++x) v.push_back(a.Grid().GetCell(x, y));
    return v;
  }();

  constexpr int kPictures = 12;  // 12 x 32020 bytes each way
  for (int i = 0; i < kPictures; ++i) {
    a.doc.m_pClientSocket->SendCells(&a.Grid(), 0, 0, 80, 200);
    b.doc.m_pClientSocket->SendCells(&b.Grid(), 0, 0, 80, 200);
  }
  ASSERT_TRUE(PumpUntil(
      [&] { return a.view.rects.size() == kPictures && b.view.rects.size() == kPictures; },
      20000))
      << a.view.rects.size() << " and " << b.view.rects.size() << " pictures arrived";
  EXPECT_EQ(b.Grid().GetCell(79, 199), aCells.back());
  EXPECT_EQ(b.Grid().GetCell(0, 0), aCells.front());
  EXPECT_EQ(a.Grid().GetCell(3, 4), static_cast<cell>(5000 + 3 * 7 + 4 * 131));

  a.doc.CloseClientSocket();
  ASSERT_TRUE(PumpUntil([&] { return b.doc.m_pClientSocket == nullptr; }));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Connection Terminated"});
}

}  // namespace
