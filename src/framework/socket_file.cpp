#include "framework/socket_file.h"

#include <QTcpSocket>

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
  if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState) {
    m_bFailed = true;
    return;
  }
  if (socket->write(static_cast<const char*>(buffer), count) != static_cast<qint64>(count))
    m_bFailed = true;
}

void CSocketFile::Flush() {
  QTcpSocket* socket = m_pSocket != nullptr ? m_pSocket->GetQtSocket() : nullptr;
  if (socket != nullptr && socket->state() == QAbstractSocket::ConnectedState) socket->flush();
}
