/*
 * Connects a document to a loopback peer before each test and closes that connection afterwards.
 * Each receive notification is counted before the real socket decodes it, in a record that
 * outlives the socket. Tests can wait until the document drops its socket, and rectangles can be
 * compared and printed.
 */
#include "client_fixture.h"

#include <QTcpSocket>
#include <algorithm>
#include <ostream>

void CCountingClientSocket::OnReceive(int errorCode) {
  ++m_pStats->notifications;
  m_pStats->bytes += static_cast<std::size_t>(GetQtSocket()->bytesAvailable());
  m_pStats->mostHeld = std::max(m_pStats->mostHeld, HeldBytes());
  if (m_pStats->notifications == 1 && m_pStats->onFirst) m_pStats->onFirst();
  CClientSocket::OnReceive(errorCode);  // may delete this
}

void ClientFixture::SetUp() {
  // The document is a member of the fixture, so it must not delete itself.
  doc.m_bAutoDelete = false;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.AddView(&view);
  auto* socket = new CCountingClientSocket(&doc, &stats);
  doc.m_pClientSocket = socket;
  std::string failure;
  ASSERT_TRUE(socket->Join("127.0.0.1", peer.Port(), failure)) << failure;
  ASSERT_TRUE(peer.Accept());
}

void ClientFixture::TearDown() {
  doc.CloseClientSocket();
  PumpBriefly();
}

bool ClientFixture::WaitUntilAlone() {
  return PumpUntil([this] { return doc.m_pClientSocket == nullptr; });
}

bool operator==(const CellRect& a, const CellRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const CellRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
