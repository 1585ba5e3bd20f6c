/*
 * Relays connections through links that belong to one worker thread, as do the listening server
 * and the defaults for later connections. A call from the test posts a closure with OnProxyThread
 * and blocks until it has run, so the state itself needs no lock. Accept runs on that thread when
 * the server signals, and appends each new link to m_links. Links stay there until the destructor,
 * cut or not, so an index remains a connection's number.
 */
#include "support/fault_proxy.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "support/fault_link.h"

CFaultProxy::CFaultProxy(unsigned targetPort, std::uint32_t seed)
    : m_nTargetPort(targetPort), m_nSeed(seed), m_pContext(new QObject) {
  m_pContext->moveToThread(&m_thread);
  m_thread.setObjectName("fault proxy");
  m_thread.start();
  OnProxyThread([this] {
    // Created inside the posted work so that the server, and the sockets it accepts, belong to the
    // proxy's thread. If listening fails, m_nPort stays 0.
    m_pServer = new QTcpServer;
    QObject::connect(m_pServer, &QTcpServer::newConnection, m_pServer, [this] { Accept(); });
    if (m_pServer->listen(QHostAddress::LocalHost, 0)) m_nPort = m_pServer->serverPort();
  });
}

CFaultProxy::~CFaultProxy() {
  OnProxyThread([this] {
    // The links' sockets and timers have to be destroyed on their own thread, so this comes before
    // quit() ends its loop.
    m_links.clear();
    delete m_pServer;
    // Not from inside its own call: the thread's end deletes it.
    m_pContext->deleteLater();
  });
  m_thread.quit();
  if (!m_thread.wait(QDeadlineTimer(kAnswerTimeoutMs))) qFatal("the fault proxy's thread did not end");
}

void CFaultProxy::OnProxyThread(const std::function<void()>& work) const {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  // Queued work waits until the thread's loop runs, so the constructor may call this right after
  // start(). Called from the proxy's own thread it would block the loop it waits for and end in
  // qFatal.
  QMetaObject::invokeMethod(
      m_pContext,
      [&] {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        // Notifying under the lock keeps the caller from returning, and its condition variable
        // from going, while this call still uses it.
        answered.notify_one();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex);
  // The work refers to the caller's frame: rather than return without it, stop here.
  if (!answered.wait_for(lock, std::chrono::milliseconds(kAnswerTimeoutMs), [&] { return done; }))
    qFatal("the fault proxy's thread did not answer");
}

void CFaultProxy::Accept() {
  while (m_pServer->hasPendingConnections()) {
    // The seed moves on by one per link: with seed 1, connections 0, 1 and 2 get 1, 2 and 3.
    auto link = std::make_unique<CFaultLink>(m_pServer->nextPendingConnection(),
                                             static_cast<quint16>(m_nTargetPort),
                                             m_nSeed + static_cast<std::uint32_t>(m_links.size()));
    link->SetDelay(m_nDelayMs, m_nJitterMs);
    link->Stall(m_bStalled);
    m_links.push_back(std::move(link));
  }
}

bool CFaultProxy::Control(int connection, const std::function<void(CFaultLink&)>& control) {
  bool named = false;
  OnProxyThread([&] {
    for (std::size_t i = 0; i < m_links.size(); ++i) {
      // A negative number other than kAll turns into a huge index here and matches no link.
      if (connection != kAll && static_cast<std::size_t>(connection) != i) continue;
      control(*m_links[i]);
      named = true;
    }
  });
  return named || connection == kAll;
}

bool CFaultProxy::SetDelay(int ms, int jitterMs, int connection) {
  // The defaults change first: a connection accepted between the two trips starts with them, and
  // Control then reaches it too.
  if (connection == kAll) OnProxyThread([&] {
      m_nDelayMs = ms;
      m_nJitterMs = jitterMs;
    });
  return Control(connection, [&](CFaultLink& link) { link.SetDelay(ms, jitterMs); });
}

bool CFaultProxy::Stall(bool on, int connection) {
  if (connection == kAll) OnProxyThread([&] { m_bStalled = on; });
  return Control(connection, [&](CFaultLink& link) { link.Stall(on); });
}

bool CFaultProxy::DropSilently(int connection) {
  return Control(connection, [](CFaultLink& link) { link.DropSilently(); });
}

bool CFaultProxy::Cut(int connection) {
  return Control(connection, [](CFaultLink& link) { link.Cut(); });
}

bool CFaultProxy::CutAfter(std::int64_t bytesFromClient, int connection) {
  return Control(connection, [&](CFaultLink& link) { link.CutAfter(bytesFromClient); });
}

std::int64_t CFaultProxy::Sum(int connection, std::int64_t (CFaultLink::*count)() const) const {
  std::int64_t total = 0;
  OnProxyThread([&] {
    // A connection that does not exist adds nothing, so the answer is 0 and not an error.
    for (std::size_t i = 0; i < m_links.size(); ++i)
      if (connection == kAll || static_cast<std::size_t>(connection) == i)
        total += (m_links[i].get()->*count)();
  });
  return total;
}

std::int64_t CFaultProxy::BytesFromClient(int connection) const {
  return Sum(connection, &CFaultLink::BytesFromClient);
}

std::int64_t CFaultProxy::BytesFromTarget(int connection) const {
  return Sum(connection, &CFaultLink::BytesFromTarget);
}

std::int64_t CFaultProxy::BytesHeld(int connection) const {
  return Sum(connection, &CFaultLink::BytesHeld);
}

int CFaultProxy::ConnectionsAccepted() const {
  int count = 0;
  OnProxyThread([&] { count = static_cast<int>(m_links.size()); });
  return count;
}

int CFaultProxy::ConnectionsOpen() const {
  int count = 0;
  OnProxyThread([&] {
    for (const auto& link : m_links) count += link->IsOpen() ? 1 : 0;
  });
  return count;
}
