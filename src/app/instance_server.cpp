/*
 * Takes one request from each connection, acknowledges it and passes its files to the handler.
 * OnNewConnection admits a connection and gives it a reader, and Read feeds that reader as bytes
 * arrive until it is done or bad. Deliver runs later from the event loop and keeps the files in
 * m_waiting while there is no handler.
 */
#include "app/instance_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "app/instance_request_reader.h"

int CInstanceServer::s_nReadTimeoutMs = 5000;

namespace {

constexpr qint64 kChunk = 4096;

// The peer's user, from the kernel: the folder keeps others out, and this says so again.
bool FromThisUser(const QLocalSocket& socket) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::getuid();
}

}  // namespace

CInstanceServer::CInstanceServer() {
  m_server.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&m_server, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
}

CInstanceServer::~CInstanceServer() {
  // The connections first, while the count they keep is still here.
  for (QLocalSocket* socket : m_server.findChildren<QLocalSocket*>()) delete socket;
  m_server.close();
}

bool CInstanceServer::Listen(const std::string& path) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(path));
  // A socket file left by a crash would make listen fail. This removes a living editor's socket
  // just as well, so the caller must know beforehand that none is running.
  QLocalServer::removeServer(name);
  return m_server.listen(name);
}

void CInstanceServer::SetHandler(Handler handler) {
  m_handler = std::move(handler);
  std::vector<std::vector<std::string>> waiting;
  // Emptied before the loop, as Deliver would append to m_waiting again if the handler given is
  // empty.
  waiting.swap(m_waiting);
  for (const std::vector<std::string>& files : waiting) Deliver(files);
}

void CInstanceServer::OnNewConnection() {
  while (QLocalSocket* socket = m_server.nextPendingConnection()) {
    if (m_nConnections >= kMaxConnections || !FromThisUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++m_nConnections;
    // Tied to the socket's destruction, so each way a connection can end gives its place back
    // once. Refused sockets never get here and are not counted.
    connect(socket, &QObject::destroyed, this, [this] { --m_nConnections; });
    // Qt keeps no more than a chunk of what is unread; the reader bounds the rest.
    socket->setReadBufferSize(kChunk);
    auto reader = std::make_shared<CInstanceRequestReader>();
    // Runs once from the start and is not renewed by arriving bytes, so a slow sender cannot hold
    // a place for long. With the socket as context, it does not fire after the socket is gone.
    QTimer::singleShot(s_nReadTimeoutMs, socket, [socket, reader] {
      if (reader->GetState() == CInstanceRequestReader::kMore) {
        socket->abort();
        socket->deleteLater();
      }
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] { Read(*socket, *reader); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that came before readyRead was connected may bring no further signal.
    Read(*socket, *reader);
  }
}

void CInstanceServer::Read(QLocalSocket& socket, CInstanceRequestReader& reader) {
  char chunk[kChunk];
  while (reader.GetState() == CInstanceRequestReader::kMore && socket.bytesAvailable() > 0) {
    const qint64 got = socket.read(chunk, kChunk);
    if (got <= 0) break;
    reader.Feed(chunk, static_cast<std::size_t>(got));
  }
  switch (reader.GetState()) {
    case CInstanceRequestReader::kMore:
      return;
    case CInstanceRequestReader::kBad:
      socket.abort();
      socket.deleteLater();
      return;
    case CInstanceRequestReader::kDone:
      break;
  }
  if (socket.state() != QLocalSocket::ConnectedState) return;  // answered already
  socket.write(&kAck, 1);
  // Closes only after the pending byte is written, where abort() would drop it.
  socket.disconnectFromServer();
  // Copied, as the reader goes away with its socket, perhaps before the timer fires.
  const std::vector<std::string> files = reader.Files();
  QTimer::singleShot(0, this, [this, files] { Deliver(files); });
}

void CInstanceServer::Deliver(const std::vector<std::string>& files) {
  if (m_handler) {
    m_handler(files);
  } else {
    m_waiting.push_back(files);
  }
}
