#include "net/client_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <new>
#include <utility>

#include "core/document_core.h"
#include "framework_socket/archive.h"
#include "framework_socket/socket_file.h"
#include "model/cell_grid.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"
#include "records/records.h"

namespace {

constexpr const char* kUnableText = QT_TRANSLATE_NOOP("CClientSocket", "Unable to connect to server!");
constexpr const char* kTerminatedText = QT_TRANSLATE_NOOP("CClientSocket", "Connection Terminated");
constexpr const char* kNotReadingText =
    QT_TRANSLATE_NOOP("CClientSocket", "The server is not reading; the connection has been closed.");
constexpr const char* kBadSizeText = QT_TRANSLATE_NOOP(
    "CClientSocket", "The server sent a picture size that cannot be used. The connection has been closed.");

// A text of this file in the user's language.
QString Tr(const char* text) { return QCoreApplication::translate("CClientSocket", text); }

// "Unable to connect to server!" and why, on the next line.
std::string Unable(const QString& why) { return (Tr(kUnableText) + "\n" + why).toStdString(); }

std::int64_t NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// A link that is gone with the sockets still open is noticed by the system too, for
// servers that say nothing of their own: after 10 s of quiet, 3 probes 5 s apart.
void KeepAlive(QTcpSocket* socket) {
  if (socket == nullptr) return;
  socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  const int fd = static_cast<int>(socket->socketDescriptor());
  if (fd < 0) return;
  const int idle = 10, interval = 5, count = 3;
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

}  // namespace

CClientSocket::CClientSocket(CDocumentCore* pDoc, EndHandler onEnded, JoinHandler onJoined, CPresence* presence,
                             CDocumentConnection::Observer* observer)
    : m_pDoc(pDoc),
      m_onEnded(std::move(onEnded)),
      m_onJoined(std::move(onJoined)),
      m_connection(pDoc, presence != nullptr ? *presence : m_ownPresence, *this, observer),
      m_pLater(std::make_unique<QObject>()),
      m_held(CArchive::kDefaultBufferSize) {
  m_pTicker = new QTimer(m_pLater.get());
  QObject::connect(m_pTicker, &QTimer::timeout, m_pLater.get(), [this] { Tick(); });
}

CClientSocket::~CClientSocket() {
  m_connection.Stop();
  if (m_pArchiveOut != nullptr) {
    // Deleting a store archive flushes it: the terminate record and anything still
    // buffered go out. On a connection that is gone the bytes are simply dropped.
    std::vector<std::uint8_t> bytes;
    CRecordEncoder::AppendTerminate(bytes);
    m_pArchiveOut->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
  }
  DeleteStreams();
}

void CClientSocket::DeleteStreams() {
  delete m_pArchiveOut;
  m_pArchiveOut = nullptr;
  delete m_pArchiveIn;
  m_pArchiveIn = nullptr;
  delete m_pFile;
  m_pFile = nullptr;
}

void CClientSocket::Init() {
  if (m_pFile != nullptr) return;
  m_pFile = new CSocketFile(this, 1);
  m_pArchiveIn = new CArchive(m_pFile, CArchive::load, CArchive::kDefaultBufferSize);
  m_pArchiveOut = new CArchive(m_pFile, CArchive::store, CArchive::kDefaultBufferSize);
  if (QTcpSocket* socket = GetQtSocket()) socket->setReadBufferSize(kReadAheadBytes);
  ++m_nGeneration;
  m_bAnswerAwaited = false;
  m_nDecoded = 0;
  m_nLastHeardMs = m_nLastSentMs = NowMs();
  if (!m_pTicker->isActive()) m_pTicker->start(std::clamp(std::min(m_nSilenceMs / 4, m_nRetryUnitMs), 10, 1000));
  // The server speaks first with its greeting, a picture of a moment before it read
  // anything this copy sends from now on; the announcement goes before anything else.
  if (m_nConnections++ == 0)
    m_connection.Start(m_strAlias);
  else
    m_connection.Resume(m_strAlias);
}

bool CClientSocket::Join(const std::string& address, unsigned port, std::string& failure) {
  m_strAddress = address;
  m_nPort = port;
  m_strServerName = address + ":" + std::to_string(port);
  if (address.empty()) {
    failure = Unable(QCoreApplication::translate("CClientSocket",
                                                 "No server address was given: enter the IP address or "
                                                 "host name of the computer that serves the picture."));
    return false;
  }
  if (!Create() || !Connect(address, port)) {
    failure =
        JoinFailureText(ConnectResult::kFailed, address, port,
                        QCoreApplication::translate("CClientSocket", "the port must be 0 to 65535").toStdString());
    return false;
  }
  Init();
  return true;
}

std::string CClientSocket::JoinFailureText(ConnectResult result, const std::string& address, unsigned port,
                                           const std::string& systemText) {
  const QString server = QString::fromStdString(address + ":" + std::to_string(port));
  QString why;
  switch (result) {
    case ConnectResult::kRefused:
      why = QCoreApplication::translate("CClientSocket",
                                        "%1 refused the connection: nothing is serving on port %2 there.")
                .arg(server)
                .arg(port);
      break;
    case ConnectResult::kHostNotFound:
      why = QCoreApplication::translate("CClientSocket", "No computer named \"%1\" was found.")
                .arg(QString::fromStdString(address));
      break;
    case ConnectResult::kTimedOut:
      why = QCoreApplication::translate("CClientSocket", "%1 did not answer within %2 seconds.")
                .arg(server)
                .arg(kConnectTimeoutMs / 1000);
      break;
    case ConnectResult::kConnected:
    case ConnectResult::kFailed:
      why = server + ": " +
            (systemText.empty() ? QCoreApplication::translate("CClientSocket", "the connection failed")
                                : QString::fromStdString(systemText)) +
            ".";
      break;
  }
  return Unable(why);
}

void CClientSocket::OnConnect(ConnectResult result) {
  if (result == ConnectResult::kConnected) {
    KeepAlive(GetQtSocket());
    // A server that accepts but says nothing would leave this copy waiting for good.
    const unsigned generation = m_nGeneration;
    QTimer::singleShot(m_nGreetingTimeoutMs, m_pLater.get(), [this, generation] {
      if (generation != m_nGeneration || m_nDecoded != 0 || HeldBytes() != 0) return;
      if (m_nConnections > 1) {
        Lost();
        return;
      }
      EndConversation(Unable(QCoreApplication::translate(
                                 "CClientSocket", "%1 accepted the connection but sent no picture within %2 seconds.")
                                 .arg(QString::fromStdString(m_strServerName))
                                 .arg(kGreetingTimeoutMs / 1000)));
    });
  }
  if (m_phase == Phase::kReconnecting) {
    // Coming back: the document goes on as it was either way.
    m_nLastHeardMs = NowMs();
    if (result == ConnectResult::kConnected) {
      m_phase = Phase::kConnected;
      m_nAttempts = 0;
    } else {
      m_phase = Phase::kConnected;  // so that Lost counts this attempt and waits again
      Lost();
    }
    Notify();
    return;
  }
  if (result == ConnectResult::kConnected) m_phase = Phase::kConnected;
  JoinHandler onJoined = m_onJoined;
  if (onJoined) onJoined(result == ConnectResult::kConnected ? std::string()
                                                           : JoinFailureText(result, m_strAddress, m_nPort,
                                                                             GetErrorText()));
}

std::uint64_t CClientSocket::HeldBytes() const {
  const QTcpSocket* socket = GetQtSocket();
  std::uint64_t held = m_nHeldEnd - m_nHeldPos;
  if (m_pArchiveIn != nullptr) held += m_pArchiveIn->BufferedBytes();
  if (socket != nullptr) held += static_cast<std::uint64_t>(socket->bytesAvailable());
  return held;
}

std::uint64_t CClientSocket::UnsentBytes() const {
  const QTcpSocket* socket = GetQtSocket();
  return socket != nullptr ? static_cast<std::uint64_t>(socket->bytesToWrite()) : 0;
}

void CClientSocket::SendRecords(const std::vector<std::uint8_t>& bytes) {
  if (m_pArchiveOut == nullptr || m_bStalled) return;
  // What the server has not taken waits in memory; a server that never reads would
  // have it grow with every whole picture sent. Past the bound the conversation ends,
  // after the sender's call has returned: the caller is in the middle of a change.
  if (UnsentBytes() + bytes.size() > kMaxUnsentBytes) {
    m_bStalled = true;
    QMetaObject::invokeMethod(
        m_pLater.get(),
        [this] {
          // What waits unsent would never be read: drop it rather than linger with it.
          if (QTcpSocket* socket = GetQtSocket()) socket->abort();
          EndConversation(Tr(kNotReadingText).toStdString());
        },
        Qt::QueuedConnection);
    return;
  }
  m_pArchiveOut->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
  m_pArchiveOut->Flush();
  m_nLastSentMs = NowMs();
}

void CClientSocket::SendCells(CCellGrid* grid, int left, int top, int right, int bottom) {
  if (grid == nullptr) return;
  std::vector<std::uint8_t> bytes;
  CRecordEncoder::AppendCells(bytes, CellRect{left, top, right, bottom},
                              [grid](int x, int y) { return grid->GetCell(x, y); });
  m_connection.SendOwn(bytes);
}

void CClientSocket::SendInsertRow(int row) {
  std::vector<std::uint8_t> bytes;
  CRecordEncoder::AppendInsertRow(bytes, row);
  m_connection.SendOwn(bytes);
}

void CClientSocket::OnReceive(int errorCode) {
  CSocket::OnReceive(errorCode);
  m_nLastHeardMs = NowMs();
  if (!m_bDrainQueued) DrainArrived();
}

void CClientSocket::OnClose(int errorCode) {
  CSocket::OnClose(errorCode);
  // Records that came before the close still count: the conversation ends when the
  // last slice has been decoded.
  m_bPeerClosed = true;
  if (!m_bDrainQueued) DrainArrived();
}

void CClientSocket::DrainLater() {
  m_bDrainQueued = true;
  QMetaObject::invokeMethod(
      m_pLater.get(),
      [this] {
        m_bDrainQueued = false;
        DrainArrived();
      },
      Qt::QueuedConnection);
}

bool CClientSocket::DrainArrived() {
  if (m_pArchiveIn == nullptr) return true;
  CRecordApplier& applier = m_connection.Applier();
  applier.BeginSlice(kSliceWork);
  std::size_t taken = 0;
  for (;;) {
    if (taken >= kSliceBytes || applier.ShouldPause()) {
      AwaitAnswer();
      DrainLater();
      return true;
    }
    if (m_nHeldPos == m_nHeldEnd) {
      m_nHeldPos = 0;
      m_nHeldEnd = m_pArchiveIn->Read(m_held.data(), static_cast<unsigned>(m_held.size()));
      if (m_nHeldEnd == 0) break;
    }
    CRecordDecoder::Result result{CRecordDecoder::Status::kProtocolError, 0};
    try {
      result = m_connection.Feed(m_held.data() + m_nHeldPos, m_nHeldEnd - m_nHeldPos);
    } catch (const std::bad_alloc&) {
      // A change that could not get its memory left the picture as it was (the grid
      // builds new storage before it drops the old); the peer asked for too much.
    }
    m_nHeldPos += result.consumed;
    m_nDecoded += result.consumed;
    taken += result.consumed;
    // What follows a terminate in the same burst goes with the connection.
    if (result.status == CRecordDecoder::Status::kTerminated) {
      EndConversation(Tr(kTerminatedText).toStdString());
      return false;
    }
    if (result.status == CRecordDecoder::Status::kProtocolError || !applier.IsSound()) {
      EndConversation(Tr(kBadSizeText).toStdString());
      return false;
    }
  }
  if (m_bPeerClosed) {
    // Gone without a farewell: a server that crashed, or a link that broke. Only one
    // that never said a word is taken at its word.
    if (m_phase == Phase::kConnected && (m_nConnections > 1 || m_nDecoded != 0)) {
      Lost();
      return true;
    }
    EndConversation(Tr(kTerminatedText).toStdString());
    return false;
  }
  AwaitAnswer();
  return true;
}

void CClientSocket::DropStreams() {
  if (QTcpSocket* socket = GetQtSocket()) socket->abort();
  DeleteStreams();
  Close();
  m_nHeldPos = m_nHeldEnd = 0;
  m_bPeerClosed = false;
  m_bStalled = false;
}

void CClientSocket::Lost() {
  if (m_phase == Phase::kLost) return;
  ++m_nGeneration;
  DropStreams();
  m_connection.Suspend();
  m_phase = Phase::kLost;
  const int wait = std::min(kMaxRetrySeconds, 1 << std::min(m_nAttempts, 5));
  ++m_nAttempts;
  m_nRetryAtMs = NowMs() + std::int64_t{wait} * m_nRetryUnitMs;
  Notify();
}

int CClientSocket::SecondsToRetry() const {
  const std::int64_t left = std::max<std::int64_t>(0, m_nRetryAtMs - NowMs());
  return static_cast<int>(std::max<std::int64_t>(1, (left + m_nRetryUnitMs - 1) / m_nRetryUnitMs));
}

void CClientSocket::ReconnectNow() {
  if (m_phase == Phase::kLost) Reconnect();
}

void CClientSocket::Reconnect() {
  m_phase = Phase::kReconnecting;
  if (!Create() || !Connect(m_strAddress, m_nPort)) {
    m_phase = Phase::kConnected;
    Lost();
    return;
  }
  Init();
  Notify();
}

void CClientSocket::Tick() {
  const std::int64_t now = NowMs();
  if (m_phase == Phase::kLost) {
    if (now >= m_nRetryAtMs)
      Reconnect();
    else
      Notify();
    return;
  }
  if (m_phase != Phase::kConnected || !m_connection.SpeaksExtension()) return;
  if (now - m_nLastHeardMs >= m_nSilenceMs) {
    Lost();
    return;
  }
  if (now - m_nLastSentMs >= kAliveEveryMs) m_connection.SendAlive();
}

void CClientSocket::Notify() {
  StateHandler onState = m_onState;
  if (onState) onState();
}

void CClientSocket::AwaitAnswer() {
  if (m_bAnswerAwaited || m_phase != Phase::kConnected || !m_connection.Session().AwaitingAnswer()) return;
  m_bAnswerAwaited = true;
  const unsigned generation = m_nGeneration;
  QTimer::singleShot(m_nAnswerGraceMs, m_pLater.get(), [this, generation] {
    if (generation == m_nGeneration) m_connection.Session().AnswerOverdue();
  });
}

void CClientSocket::EndConversation(const std::string& message) {
  // The owner deletes this connection; from here on nothing of it may be touched.
  EndHandler onEnded = m_onEnded;
  if (onEnded) onEnded(message);
}
