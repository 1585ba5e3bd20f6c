/*
 * Plays the server's side of one connection for a test, waiting by turning a local event loop.
 * Accept wires the socket's signals to Collect, which appends what arrives to m_raw and derives
 * m_received from it; the waits poll that state through PumpUntil. Send and StopReading use the
 * connection directly, so a successful Accept has to come first.
 */
#include "support/loopback_peer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

bool PumpUntil(const std::function<bool()>& cond, int ms) {
  QDeadlineTimer deadline(ms);
  while (!cond()) {
    // The last look counts a condition that came true just before the deadline. With ms of 0 the
    // loop never turns.
    if (deadline.hasExpired()) return cond();
    QEventLoop loop;
    // The timer ends each turn after about 2 ms, so a quiet loop cannot hold exec() past the
    // deadline.
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void PumpBriefly() {
  for (int i = 0; i < 5; ++i) {
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

CLoopbackPeer::CLoopbackPeer() { m_server.listen(QHostAddress::LocalHost, 0); }

CLoopbackPeer::~CLoopbackPeer() {
  // Deleting a connected socket can emit disconnected, which would run Collect on an object being
  // torn down.
  if (m_pConnection != nullptr) QObject::disconnect(m_pConnection, nullptr, nullptr, nullptr);
  delete m_pConnection;
}

bool CLoopbackPeer::Accept() {
  if (!PumpUntil([this] { return m_server.hasPendingConnections(); })) return false;
  // A client that connects again replaces the connection it had.
  if (m_pConnection != nullptr) {
    QObject::disconnect(m_pConnection, nullptr, nullptr, nullptr);
    m_pConnection->deleteLater();
  }
  m_bClosed = false;
  m_pConnection = m_server.nextPendingConnection();
  m_pConnection->setParent(nullptr);
  m_pConnection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  QObject::connect(m_pConnection, &QIODevice::readyRead, [this] { Collect(); });
  QObject::connect(m_pConnection, &QAbstractSocket::disconnected, [this] {
    // What is still readable is taken before the flag is set, so a test that sees the close sees
    // those bytes too.
    Collect();
    m_bClosed = true;
  });
  return true;
}

void CLoopbackPeer::Collect() {
  if (!m_pConnection->isOpen()) return;
  const QByteArray data = m_pConnection->readAll();
  m_raw.insert(m_raw.end(), data.begin(), data.end());
  // The copy's announcement of the wire extension comes first: an EXT_HELLO header (its
  // payload length in the low two bytes, kind 1, marker E5) and its payload words.
  if (!m_bAnnouncementSeen && m_raw.size() >= 4) {
    m_bAnnouncementSeen = true;
    // Each payload word carries three bytes in four, rounded up: a length of 4 gives (4 + 2) / 3 =
    // 2 words, so 4 * (1 + 2) = 12 bytes are left out. With any other start the count stays 0 and
    // everything is passed on.
    if (m_raw[3] == 0xE5 && m_raw[2] == 1) m_nAnnouncement = 4 * (1 + (m_raw[0] + m_raw[1] * 256 + 2) / 3);
  }
  if (m_bAnnouncementSeen && m_raw.size() > m_nAnnouncement)
    m_received.assign(m_raw.begin() + static_cast<std::ptrdiff_t>(m_nAnnouncement), m_raw.end());
}

void CLoopbackPeer::Send(const Bytes& bytes) {
  m_pConnection->write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
  m_pConnection->flush();
}

bool CLoopbackPeer::WaitForReceived(std::size_t count) {
  return PumpUntil([&] { return m_received.size() >= count; });
}

void CLoopbackPeer::StopReading() {
  QObject::disconnect(m_pConnection, &QIODevice::readyRead, nullptr, nullptr);
  // Qt reads no more from the system once this much is buffered.
  m_pConnection->setReadBufferSize(1);
}

bool CLoopbackPeer::ClientClosed() const { return m_bClosed; }

bool CLoopbackPeer::WaitForClientClose() {
  return PumpUntil([this] { return m_bClosed; });
}
