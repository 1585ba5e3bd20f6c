/*
 * Accepts TCP connections, reads one request head from each and either answers it over HTTP or
 * hands the socket to the WebSocket upgrader. OnNewConnection arms a deadline and passes arriving
 * data to OnReadable, which picks the answer; all HTTP answers leave through Answer. The socket's
 * "answered" property is the state they share: it stops further reading and tells the deadline
 * whether to send a 408 or drop the connection. The upgrader never listens itself, and its
 * finished sockets go to the spectator group.
 */
#include "web/web_server.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "web/http_answer.h"
#include "web/http_request_reader.h"

namespace {

constexpr char kSessionPath[] = "/session";

// What is wrong with a request for the WebSocket, as the status to answer; 0 when
// nothing is.
int HandshakeFault(const CHttpRequestReader::Request& request) {
  // The order decides the answer: a plain GET without upgrade fields gets 426, which tells the
  // client what to ask for, before its missing key could make it 400.
  if (request.method != "GET") return 405;
  if (!request.FieldHasToken("upgrade", "websocket") || !request.FieldHasToken("connection", "upgrade")) return 426;
  if (request.Field("sec-websocket-version") != "13") return 426;
  // A key that is not valid base64 decodes to nothing and so fails the 16-byte check as well.
  const QByteArray key = QByteArray::fromBase64(QByteArray::fromStdString(request.Field("sec-websocket-key")),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (key.size() != 16) return 400;
  return 0;
}

}  // namespace

CWebServer::CWebServer(CRelayHub& hub, const CGlyphFont& font, const CTextPalette& palette, bool iceColours,
                       int requestMs, std::size_t spectatorInboxBytes)
    : m_spectators(hub, spectatorInboxBytes),
      m_content(font, palette, iceColours),
      m_pListener(std::make_unique<QTcpServer>()),
      m_pUpgrader(std::make_unique<QWebSocketServer>(QStringLiteral("quorvel"), QWebSocketServer::NonSecureMode)),
      m_nRequestMs(requestMs) {
  connect(m_pListener.get(), &QTcpServer::newConnection, this, &CWebServer::OnNewConnection);
  connect(m_pUpgrader.get(), &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* socket = m_pUpgrader->nextPendingConnection()) m_spectators.Add(socket);
  });
}

CWebServer::~CWebServer() { Stop(); }

bool CWebServer::Listen(unsigned port, const QString& address) {
  QHostAddress host = QHostAddress::AnyIPv4;
  if (!address.isEmpty() && !host.setAddress(address)) {
    m_strError = "'" + address + "' is not an IPv4 address";
    return false;
  }
  // Made for crowds, like the participants' port.
  m_pListener->setMaxPendingConnections(128);
  if (!m_pListener->listen(host, static_cast<quint16>(port))) {
    m_strError = m_pListener->errorString();
    return false;
  }
  // Drops the text of an earlier failed attempt, so ErrorText is empty after success.
  m_strError.clear();
  return true;
}

unsigned CWebServer::GetPort() const { return m_pListener->serverPort(); }

QString CWebServer::PageAddress() const {
  QHostAddress host = m_pListener->serverAddress();
  if (host == QHostAddress::AnyIPv4) {
    host = QHostAddress::LocalHost;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
      if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
        host = address;
        break;
      }
    }
  }
  return "http://" + host.toString() + ":" + QString::number(GetPort()) + "/";
}

void CWebServer::Stop() {
  // The listener closes first, so no new connection is taken while the spectators are sent off.
  m_pListener->close();
  m_spectators.CloseAll();
}

void CWebServer::OnNewConnection() {
  while (QTcpSocket* socket = m_pListener->nextPendingConnection()) {
    // Connection: close on every answer; what a client sends past its head stays unread.
    socket->setReadBufferSize(kMaxHeadBytes);
    // A child of the socket, so it goes when the socket does, and OnReadable and Answer can find
    // it through findChildren.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    // Runs out up to twice. With 10000 ms, a silent client gets a 408 after 10 seconds; Answer
    // restarts the timer, and if the socket is still there 10 seconds later it is aborted.
    connect(deadline, &QTimer::timeout, socket, [this, socket] {
      if (socket->property("answered").toBool()) {
        socket->abort();
        socket->deleteLater();
      } else {
        Answer(socket, CHttpAnswer::Error(408));
      }
    });
    deadline->start(m_nRequestMs);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Data that came before readyRead was connected may not be signalled again, so it is looked at
    // now.
    if (socket->bytesAvailable() > 0) OnReadable(socket);
  }
}

void CWebServer::OnReadable(QTcpSocket* socket) {
  if (socket->property("answered").toBool()) {
    // Whatever comes after the request is not read: it waits with the system until close.
    return;
  }
  // Peeking leaves the bytes in the socket: an incomplete head is parsed again from its start when
  // more arrives, and the upgrader can still read the whole handshake.
  const QByteArray head = socket->peek(kMaxHeadBytes);
  CHttpRequestReader::Request request;
  switch (CHttpRequestReader::Read(head.constData(), static_cast<std::size_t>(head.size()), kMaxHeadBytes, request)) {
    case CHttpRequestReader::Status::kIncomplete: return;
    case CHttpRequestReader::Status::kBad: return Answer(socket, CHttpAnswer::Error(400));
    case CHttpRequestReader::Status::kTooLarge: return Answer(socket, CHttpAnswer::Error(431));
    case CHttpRequestReader::Status::kBadVersion: return Answer(socket, CHttpAnswer::Error(505));
    case CHttpRequestReader::Status::kComplete: break;
  }
  const QString path = QString::fromStdString(request.path);
  if (path == kSessionPath) {
    const int fault = HandshakeFault(request);
    if (fault == 405) return Answer(socket, CHttpAnswer::Error(405, "Allow: GET\r\n"));
    if (fault == 426) return Answer(socket, CHttpAnswer::Error(426, "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"));
    if (fault != 0) return Answer(socket, CHttpAnswer::Error(fault));
    // The upgrader reads the request itself and answers it; from then on the socket is
    // its, then the spectator group's.
    socket->disconnect(this);
    // The deadline's connection has the socket as its context, so disconnect(this) leaves it in
    // place; a timer left alive would write a 408 into the open WebSocket.
    for (QTimer* timer : socket->findChildren<QTimer*>()) delete timer;
    disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    m_pUpgrader->handleConnection(socket);
    return;
  }
  const bool headOnly = request.method == "HEAD";
  // The method is checked before the path, so a POST to an unknown path gets 405, not 404.
  if (request.method != "GET" && !headOnly) return Answer(socket, CHttpAnswer::Error(405, "Allow: GET, HEAD\r\n"));
  CWebContent::Item item;
  if (!m_content.Find(path, item)) return Answer(socket, CHttpAnswer::Error(404));
  Answer(socket, CHttpAnswer::Make(200, item.type, item.body, headOnly, {}, item.cache));
}

void CWebServer::Answer(QTcpSocket* socket, const QByteArray& bytes) {
  // Set before writing, so that data arriving while the socket closes cannot start a second
  // answer. disconnectFromHost lets the written bytes go out before it closes.
  socket->setProperty("answered", true);
  socket->write(bytes);
  socket->disconnectFromHost();
  // The deadline now bounds how long the answer may wait to be taken.
  for (QTimer* timer : socket->findChildren<QTimer*>()) timer->start(m_nRequestMs);
}
