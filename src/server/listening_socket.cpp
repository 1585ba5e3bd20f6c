#include "server/listening_socket.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/socket.h"
#include "server/serving_socket_thread.h"

// Hands every accepted connection to the listening socket, on the thread it lives on.
class CListeningSocket::CAcceptor : public QTcpServer {
 public:
  explicit CAcceptor(CListeningSocket* owner) : m_pOwner(owner) {}

 protected:
  void incomingConnection(qintptr descriptor) override { m_pOwner->OnAccept(descriptor); }

 private:
  CListeningSocket* m_pOwner;
};

CListeningSocket::CListeningSocket(const CCellGrid& picture) : m_hub(picture) {}

CListeningSocket::~CListeningSocket() { Stop(); }

void CListeningSocket::Stop() {
  m_pAcceptor.reset();  // accepts nothing more
  if (m_nDescriptor >= 0) ::close(m_nDescriptor);
  m_nDescriptor = -1;
  m_hub.StopAll();
  // The spare is told there will be no connection and ends with the others.
  if (m_pSpare) {
    m_pSpare->Serve(-1);
    m_threads.push_back(std::move(m_pSpare));
  }
  // Each thread's close waits at most CSocket::kLingerMs; a thread that still runs after
  // twice that is left to the process rather than destroyed while it runs.
  QDeadlineTimer deadline(2 * CSocket::kLingerMs + 1000);
  for (auto& thread : m_threads) {
    if (!thread->wait(deadline)) (void)thread.release();
  }
  m_threads.clear();
}

namespace {

// The cause of a failed bind or listen on port, as the user can act on it.
std::string BindErrorText(int error, unsigned port) {
  switch (error) {
    case EADDRINUSE:
      return "Port " + std::to_string(port) + " is already in use by another program or server.";
    case EACCES:
      return "Ports below 1024 can only be used by the system administrator (root); choose port 1024 or above.";
    case EADDRNOTAVAIL:
      return "The address to listen on is not one of this computer's.";
    default:
      return std::strerror(error);
  }
}

}  // namespace

BOOL CListeningSocket::Create(unsigned port, const std::string& address) {
  m_strError.clear();
  if (m_nDescriptor >= 0 || m_pAcceptor) return 0;
  if (port > 65535) {
    m_strError = "A port is a number from 0 to 65535.";
    return 0;
  }
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  where.sin_addr.s_addr = htonl(INADDR_ANY);
  if (!address.empty() && ::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
    m_strError = BindErrorText(EADDRNOTAVAIL, port);
    return 0;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    m_strError = BindErrorText(errno, port);
    return 0;
  }
  // A port whose last server has just stopped can be served again at once; a port
  // someone listens on still cannot.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    m_strError = BindErrorText(errno, port);
    ::close(fd);
    return 0;
  }
  m_nDescriptor = fd;
  return 1;
}

BOOL CListeningSocket::Listen(int backlog) {
  if (m_nDescriptor < 0) return 0;
  if (::listen(m_nDescriptor, backlog) != 0) {
    m_strError = BindErrorText(errno, GetPort());
    return 0;
  }
  auto acceptor = std::make_unique<CAcceptor>(this);
  if (!acceptor->setSocketDescriptor(m_nDescriptor)) return 0;
  m_nDescriptor = -1;  // the acceptor owns it now
  m_pAcceptor = std::move(acceptor);
  m_pSpare = StartThread();
  return 1;
}

unsigned CListeningSocket::GetPort() const {
  if (m_pAcceptor) return m_pAcceptor->serverPort();
  if (m_nDescriptor < 0) return 0;
  sockaddr_in where{};
  socklen_t length = sizeof where;
  if (::getsockname(m_nDescriptor, reinterpret_cast<sockaddr*>(&where), &length) != 0) return 0;
  return ntohs(where.sin_port);
}

void CListeningSocket::OnAccept(std::intptr_t descriptor) {
  // Only when the last spare could not start is one started for this connection now.
  std::unique_ptr<CServingSocketThread> thread = m_pSpare ? std::move(m_pSpare) : StartThread();
  if (!thread) {
    ::close(static_cast<int>(descriptor));
    return;
  }
  // The newcomer first; tidying up and the next spare come after.
  thread->Serve(descriptor);
  Reap();
  m_threads.push_back(std::move(thread));
  m_pSpare = StartThread();
}

std::unique_ptr<CServingSocketThread> CListeningSocket::StartThread() {
  auto thread = std::make_unique<CServingSocketThread>();
  thread->m_pListeningSocket = this;
  // Finished threads are deleted on this thread, where they were made.
  QObject::connect(thread.get(), &QThread::finished, m_pAcceptor.get(), [this] { Reap(); },
                   Qt::QueuedConnection);
  thread->start();
  if (!thread->isRunning() && !thread->isFinished()) return nullptr;
  return thread;
}

void CListeningSocket::Reap() {
  m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(),
                                 [](const std::unique_ptr<CServingSocketThread>& t) {
                                   if (!t->isFinished()) return false;
                                   t->wait();
                                   return true;
                                 }),
                  m_threads.end());
}

std::size_t CListeningSocket::RunningThreads() const {
  return static_cast<std::size_t>(std::count_if(
      m_threads.begin(), m_threads.end(),
      [](const std::unique_ptr<CServingSocketThread>& t) { return !t->isFinished(); }));
}
