#include "framework_socket/socket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <unistd.h>

CSocket::CSocket() = default;

CSocket::~CSocket() {
  if (m_pDestroyedFlag != nullptr) *m_pDestroyedFlag = true;
  Release();
}

void CSocket::MakeSocket() {
  Release();
  m_bCloseDelivered = false;
  m_bConnecting = false;
  m_pSocket = new QTcpSocket();
  m_pContext = new QObject();
  Wire();
}

BOOL CSocket::Create() {
  MakeSocket();
  return 1;
}

BOOL CSocket::Connect(const std::string& address, unsigned port) {
  if (m_pSocket == nullptr || port > 65535) return 0;
  if (m_pSocket->state() != QAbstractSocket::UnconnectedState) return 0;
  m_bConnecting = true;
  QTimer::singleShot(kConnectTimeoutMs, m_pContext, [this] {
    if (!m_bConnecting) return;
    m_pSocket->abort();
    DeliverConnect(ConnectResult::kTimedOut);
  });
  // IPv4 only: a server listens on every IPv4 address, so "localhost" must not go to ::1.
  m_pSocket->connectToHost(QString::fromStdString(address), static_cast<quint16>(port),
                           QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
  return 1;
}

std::string CSocket::GetErrorText() const {
  return m_pSocket != nullptr ? m_pSocket->errorString().toStdString() : std::string();
}

BOOL CSocket::Attach(std::intptr_t descriptor) {
  MakeSocket();
  if (!m_pSocket->setSocketDescriptor(static_cast<qintptr>(descriptor))) {
    ::close(static_cast<int>(descriptor));
    Release();
    return 0;
  }
  m_pSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  return 1;
}

void CSocket::Close() { Release(); }

void CSocket::OnConnect(ConnectResult) {}
void CSocket::OnReceive(int) {}
void CSocket::OnClose(int) {}

bool CSocket::IsConnected() const {
  return m_pSocket != nullptr && m_pSocket->state() == QAbstractSocket::ConnectedState;
}

std::intptr_t CSocket::GetSocketHandle() const {
  return m_pSocket != nullptr ? static_cast<std::intptr_t>(m_pSocket->socketDescriptor()) : -1;
}

void CSocket::Wire() {
  QObject::connect(
      m_pSocket, &QIODevice::readyRead, m_pContext, [this] { Dispatch([this] { OnReceive(0); }); },
      Qt::DirectConnection);
  QObject::connect(
      m_pSocket, &QAbstractSocket::connected, m_pContext,
      [this] {
        // One typed cell is one small record; waiting to coalesce it only adds latency.
        m_pSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // What was written while connecting waits in Qt's buffer; send it now.
        if (m_pSocket->bytesToWrite() > 0) m_pSocket->flush();
        DeliverConnect(ConnectResult::kConnected);
      },
      Qt::QueuedConnection);  // a connection made at once must not be told inside Connect
  // Queued, so that a close noticed inside a write never runs inside the caller's send.
  QObject::connect(
      m_pSocket, &QAbstractSocket::disconnected, m_pContext, [this] { DeliverClose(0); },
      Qt::QueuedConnection);
  QObject::connect(
      m_pSocket, &QAbstractSocket::errorOccurred, m_pContext,
      [this](QAbstractSocket::SocketError error) {
        if (m_pSocket == nullptr || m_pSocket->state() != QAbstractSocket::UnconnectedState) return;
        if (!m_bConnecting) {
          DeliverClose(static_cast<int>(error));
          return;
        }
        switch (error) {
          case QAbstractSocket::ConnectionRefusedError:
            DeliverConnect(ConnectResult::kRefused);
            break;
          case QAbstractSocket::HostNotFoundError:
            DeliverConnect(ConnectResult::kHostNotFound);
            break;
          case QAbstractSocket::SocketTimeoutError:
            DeliverConnect(ConnectResult::kTimedOut);
            break;
          default:
            DeliverConnect(ConnectResult::kFailed);
            break;
        }
      },
      Qt::QueuedConnection);
}

template <typename Notify>
bool CSocket::Dispatch(Notify notify) {
  bool destroyed = false;
  bool* outer = m_pDestroyedFlag;
  m_pDestroyedFlag = &destroyed;
  ++m_nDispatching;
  notify();
  if (destroyed) {
    if (outer != nullptr) *outer = true;
    return false;
  }
  --m_nDispatching;
  m_pDestroyedFlag = outer;
  return true;
}

void CSocket::DeliverConnect(ConnectResult result) {
  if (!m_bConnecting || m_pSocket == nullptr) return;
  m_bConnecting = false;
  // A failed attempt is told here alone, not once more as a close.
  if (result != ConnectResult::kConnected) m_bCloseDelivered = true;
  Dispatch([this, result] { OnConnect(result); });
}

void CSocket::DeliverClose(int errorCode) {
  if (m_bCloseDelivered || m_pSocket == nullptr) return;
  m_bCloseDelivered = true;
  Dispatch([this, errorCode] { OnClose(errorCode); });
}

void CSocket::Release() {
  // Dropping the context first disconnects us and discards notifications already queued.
  delete m_pContext;
  m_pContext = nullptr;
  m_bConnecting = false;
  QTcpSocket* socket = m_pSocket;
  m_pSocket = nullptr;
  if (socket == nullptr) return;

  if (socket->state() == QAbstractSocket::ConnectedState) {
    // Unread input would make the system reset the connection and drop what we still send.
    socket->readAll();
    socket->flush();  // hands what Qt holds to the system now, without waiting
    socket->disconnectFromHost();
  }
  if (socket->state() == QAbstractSocket::UnconnectedState ||
      socket->state() == QAbstractSocket::HostLookupState ||
      socket->state() == QAbstractSocket::ConnectingState) {
    socket->abort();
    // Inside one of its own signals the socket is still on the stack.
    if (m_nDispatching > 0)
      socket->deleteLater();
    else
      delete socket;
    return;
  }
  // Still sending. Off the UI thread waiting is allowed, and the thread's event loop may
  // be about to end, so finish here; notifications no longer reach us, so nothing runs
  // inside the wait.
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) {
    QDeadlineTimer deadline(kLingerMs);
    while (socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
      socket->waitForDisconnected(static_cast<int>(deadline.remainingTime()));
    socket->abort();
    if (m_nDispatching > 0)
      socket->deleteLater();
    else
      delete socket;
    return;
  }
  // On the UI thread the event loop finishes sending, but never for longer than kLingerMs.
  QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(kLingerMs, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
}
