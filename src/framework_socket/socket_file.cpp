#include "framework_socket/socket_file.h"

#include <QTcpSocket>
#include <sys/socket.h>

#include <cerrno>

CSocketFile::CSocketFile(CSocket* pSocket, BOOL) : m_pSocket(pSocket) {}

CSocketFile::~CSocketFile() = default;

unsigned CSocketFile::Read(void* buffer, unsigned count) {
  QTcpSocket* socket = m_pSocket != nullptr ? m_pSocket->GetQtSocket() : nullptr;
  if (socket == nullptr || count == 0 || !socket->isOpen()) return 0;
  const qint64 got = socket->read(static_cast<char*>(buffer), count);
  return got > 0 ? static_cast<unsigned>(got) : 0;
}

void CSocketFile::Write(const void* buffer, unsigned count) {
  if (count == 0) return;
  QTcpSocket* socket = m_pSocket != nullptr ? m_pSocket->GetQtSocket() : nullptr;
  // Qt warns on writes to a closed device; a connection that has gone is not an error
  // worth a console line, the owner learns of it through OnClose.
  if (socket == nullptr) {
    m_bFailed = true;
    return;
  }
  switch (socket->state()) {
    case QAbstractSocket::ConnectedState:
      break;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
      // Still connecting: Qt keeps the bytes and sends them, in order, once connected.
      if (socket->write(static_cast<const char*>(buffer), count) != static_cast<qint64>(count)) m_bFailed = true;
      return;
    default:
      m_bFailed = true;
      return;
  }
  const auto* bytes = static_cast<const char*>(buffer);
  // With nothing queued ahead of them the bytes go straight to the system, as far as it
  // takes them without waiting: queueing them would first wake this thread's event loop
  // to watch for room, then write them all the same. Only the rest is queued, in order.
  if (socket->bytesToWrite() == 0) {
    const ssize_t sent = ::send(static_cast<int>(socket->socketDescriptor()), bytes, count,
                                MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      // The connection has gone; the owner learns of it through OnClose.
      m_bFailed = true;
      return;
    }
    if (sent > 0) {
      bytes += sent;
      count -= static_cast<unsigned>(sent);
    }
    if (count == 0) return;
  }
  if (socket->write(bytes, count) != static_cast<qint64>(count)) m_bFailed = true;
}

void CSocketFile::Flush() {
  QTcpSocket* socket = m_pSocket != nullptr ? m_pSocket->GetQtSocket() : nullptr;
  if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState) socket->flush();
}
