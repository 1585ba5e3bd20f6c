#include "support/fault_flow.h"

#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace {

// One read from the source; also what the source's socket may buffer by itself.
constexpr std::int64_t kChunk = 64 << 10;
// What may wait in the destination socket's own buffer: the rest stays held here, where a
// stall or a drop still reaches it.
constexpr std::int64_t kMostQueued = 64 << 10;

}  // namespace

CFaultFlow::CFaultFlow(QTcpSocket* source, QTcpSocket* destination,
                       std::function<int()> nextDelayMs)
    : m_pSource(source), m_pDestination(destination), m_nextDelayMs(std::move(nextDelayMs)) {
  m_pSource->setReadBufferSize(kChunk);
  m_due.setSingleShot(true);
  m_due.setTimerType(Qt::PreciseTimer);
  QObject::connect(&m_due, &QTimer::timeout, [this] { Pump(); });
  QObject::connect(m_pSource, &QIODevice::readyRead, &m_due, [this] { Pump(); });
  QObject::connect(m_pSource, &QAbstractSocket::stateChanged, &m_due,
                   [this](QAbstractSocket::SocketState state) {
                     if (state != QAbstractSocket::UnconnectedState) return;
                     m_bSourceEnded = true;
                     Pump();
                   });
  QObject::connect(m_pDestination, &QIODevice::bytesWritten, &m_due, [this] { Pump(); });
  QObject::connect(m_pDestination, &QAbstractSocket::stateChanged, &m_due,
                   [this](QAbstractSocket::SocketState state) {
                     // Nowhere to go any more: what comes is thrown away.
                     if (state == QAbstractSocket::UnconnectedState) Discard();
                     if (state == QAbstractSocket::ConnectedState) Pump();
                   });
}

void CFaultFlow::Stall(bool on) {
  m_bStalled = on;
  if (!on) Pump();
}

void CFaultFlow::Drop() { Discard(); }

void CFaultFlow::Limit(std::int64_t bytes, std::function<void()> onSpent) {
  if (bytes <= 0) {
    onSpent();
    return;
  }
  m_nLimit = bytes;
  m_onSpent = std::move(onSpent);
  Pump();
}

void CFaultFlow::Discard() {
  m_bDiscarding = true;
  m_held.clear();
  m_nHeld = 0;
  m_due.stop();
  Pump();
}

void CFaultFlow::Pump() {
  if (m_bDiscarding) {
    while (m_pSource->bytesAvailable() > 0) m_pSource->read(kChunk);
    return;
  }
  do Take();
  while (Release());
}

void CFaultFlow::Take() {
  while (m_nHeld < kMostHeld && m_pSource->bytesAvailable() > 0) {
    QByteArray bytes = m_pSource->read(std::min(kChunk, kMostHeld - m_nHeld));
    if (bytes.isEmpty()) break;
    Hold(std::move(bytes), false);
  }
  if (m_bSourceEnded && !m_bEndHeld && m_pSource->bytesAvailable() == 0) {
    m_bEndHeld = true;
    Hold(QByteArray(), true);
  }
}

void CFaultFlow::Hold(QByteArray bytes, bool end) {
  // Released from the front only: a chunk whose jitter is shorter waits behind the one
  // ahead of it, so the order holds.
  const Clock::time_point due = Clock::now() + std::chrono::milliseconds(m_nextDelayMs());
  m_nHeld += bytes.size();
  m_held.push_back({std::move(bytes), due, end});
}

bool CFaultFlow::Release() {
  bool passed = false;
  while (!m_held.empty() && !m_bStalled &&
         m_pDestination->state() == QAbstractSocket::ConnectedState) {
    Chunk& chunk = m_held.front();
    const Clock::time_point now = Clock::now();
    if (chunk.due > now) {
      m_due.start(std::chrono::ceil<std::chrono::milliseconds>(chunk.due - now));
      break;
    }
    if (chunk.end) {
      m_held.pop_front();
      m_pDestination->disconnectFromHost();
      break;
    }
    // bytesWritten pumps again once the destination has taken some.
    if (m_pDestination->bytesToWrite() >= kMostQueued) break;
    QByteArray bytes = std::move(chunk.bytes);
    m_nHeld -= bytes.size();
    m_held.pop_front();
    if (m_nLimit >= 0 && bytes.size() > m_nLimit) bytes.truncate(static_cast<qsizetype>(m_nLimit));
    m_pDestination->write(bytes);
    m_nPassed += bytes.size();
    passed = true;
    if (m_nLimit < 0) continue;
    m_nLimit -= bytes.size();
    if (m_nLimit == 0) {
      m_nLimit = -1;
      Discard();
      std::exchange(m_onSpent, nullptr)();
      return false;
    }
  }
  return passed;
}
