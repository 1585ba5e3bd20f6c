#include "support/fault_link.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QHostAddress>

namespace {

// Closes at once with a reset rather than a close of the stream, as a broken path does.
void Reset(QTcpSocket* socket) {
  const qintptr descriptor = socket->socketDescriptor();
  if (descriptor != -1) {
    const linger hard{1, 0};
    ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  socket->abort();
}

}  // namespace

CFaultLink::CFaultLink(QTcpSocket* client, quint16 targetPort, std::uint32_t seed)
    : m_pClient(client),
      m_pTarget(std::make_unique<QTcpSocket>()),
      m_random(seed),
      m_up(m_pClient.get(), m_pTarget.get(), [this] { return NextDelayMs(); }),
      m_down(m_pTarget.get(), m_pClient.get(), [this] { return NextDelayMs(); }) {
  m_pClient->setParent(nullptr);
  m_pClient->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  // A socket's own signals must not see it aborted from inside them: cuts are queued,
  // on the drain timer as context so that they die with the link.
  QObject::connect(m_pTarget.get(), &QAbstractSocket::connected, &m_drain, [this] {
    m_bTargetReached = true;
    m_pTarget->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  });
  QObject::connect(m_pTarget.get(), &QAbstractSocket::errorOccurred, &m_drain, [this] {
    if (!m_bTargetReached) QTimer::singleShot(0, &m_drain, [this] { Cut(); });
  });
  QTimer::singleShot(kConnectTimeoutMs, &m_drain, [this] {
    if (!m_bTargetReached) Cut();
  });
  m_drain.setInterval(1);
  QObject::connect(&m_drain, &QTimer::timeout, [this] {
    if (TargetDrained() || m_drainDeadline.hasExpired()) Cut();
  });
  m_pTarget->connectToHost(QHostAddress(QHostAddress::LocalHost), targetPort);
}

CFaultLink::~CFaultLink() {
  QObject::disconnect(m_pClient.get(), nullptr, nullptr, nullptr);
  QObject::disconnect(m_pTarget.get(), nullptr, nullptr, nullptr);
  m_pClient->abort();
  m_pTarget->abort();
}

void CFaultLink::SetDelay(int ms, int jitterMs) {
  m_nDelayMs = ms;
  m_nJitterMs = jitterMs;
}

void CFaultLink::Stall(bool on) {
  m_up.Stall(on);
  m_down.Stall(on);
}

void CFaultLink::DropSilently() {
  m_drain.stop();
  m_up.Drop();
  m_down.Drop();
}

void CFaultLink::Cut() {
  DropSilently();
  Reset(m_pClient.get());
  Reset(m_pTarget.get());
}

void CFaultLink::CutAfter(std::int64_t bytesFromClient) {
  m_up.Limit(bytesFromClient, [this] {
    // The link is gone from here on; the reset waits only for the bytes that got through
    // to be taken by the target, which a reset would otherwise throw away.
    m_up.Drop();
    m_down.Drop();
    m_drainDeadline.setRemainingTime(kDrainTimeoutMs);
    m_drain.start();
  });
}

bool CFaultLink::IsOpen() const {
  return m_pClient->state() != QAbstractSocket::UnconnectedState ||
         m_pTarget->state() != QAbstractSocket::UnconnectedState;
}

int CFaultLink::NextDelayMs() {
  if (m_nJitterMs <= 0) return m_nDelayMs;
  return m_nDelayMs + static_cast<int>(m_random() % static_cast<unsigned>(m_nJitterMs + 1));
}

bool CFaultLink::TargetDrained() const {
  if (m_pTarget->state() != QAbstractSocket::ConnectedState) return true;
  if (m_pTarget->bytesToWrite() > 0) return false;
  int unacknowledged = 0;
  if (::ioctl(static_cast<int>(m_pTarget->socketDescriptor()), SIOCOUTQ, &unacknowledged) != 0)
    return true;
  return unacknowledged == 0;
}
