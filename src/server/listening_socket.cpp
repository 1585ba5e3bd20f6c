#include "server/listening_socket.h"

#include <QSocketNotifier>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "server/serving_loop.h"

namespace {

// Each participant costs a descriptor: the usual soft limit of 1024 is far below what a
// server can serve, and the hard limit is what the system allows this process.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Accepted at one notification before the thread's other work gets its turn.
constexpr int kAcceptsPerTurn = 64;

// The cause of a failed bind or listen on port, as the user can act on it.
std::string BindErrorText(int error, unsigned port) {
  switch (error) {
    case EADDRINUSE:
      return "Port " + std::to_string(port) + " is already in use by another program or server.";
    case EACCES:
      return "Ports below 1024 can only be used by the system administrator (root); choose port 1024 or above.";
    case EADDRNOTAVAIL:
    case EINVAL:
      return "The address to listen on is not one of this computer's.";
    default:
      return std::strerror(error);
  }
}

}  // namespace

CListeningSocket::CListeningSocket(const CCellGrid& picture, CServerLiveness liveness) : m_hub(picture, liveness) {}

CListeningSocket::~CListeningSocket() { Stop(); }

void CListeningSocket::Stop() {
  m_pRest.reset();
  m_pNotifier.reset();  // accepts nothing more
  if (m_nDescriptor >= 0) ::close(m_nDescriptor);
  m_nDescriptor = -1;
  m_hub.StopAll();
  for (auto& loop : m_loops) loop->Stop();
  // Every loop ends, bounded by its farewell's linger; none is ever left running.
  for (auto& loop : m_loops) loop->Wait();
  for (auto& loop : m_loops) m_hub.Detach(loop.get());
  m_loops.clear();
}

unsigned CListeningSocket::OfferedPort() {
  // Only a try tells: root, a capability or the system's lowest unprivileged port may
  // each allow it. The socket is bound, never listens, and is closed at once.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return kOrdinaryPort;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<std::uint16_t>(kCustomaryPort));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool denied = ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 && errno == EACCES;
  ::close(fd);
  return denied ? kOrdinaryPort : kCustomaryPort;
}

BOOL CListeningSocket::Create(unsigned port, const std::string& address) {
  m_strError.clear();
  if (m_nDescriptor >= 0) return 0;
  if (port > 65535) {
    m_strError = "A port is a number from 0 to 65535.";
    errno = EINVAL;
    return 0;
  }
  const bool created = Bind(port, address);
  if (!created) m_strError = BindErrorText(errno, port);
  return created ? 1 : 0;
}

bool CListeningSocket::Bind(unsigned port, const std::string& address) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  where.sin_addr.s_addr = htonl(INADDR_ANY);
  if (!address.empty() && ::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
    errno = EINVAL;
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A port whose last server has just stopped can be served again at once; a port
  // someone listens on still cannot.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  m_nDescriptor = fd;
  return true;
}

BOOL CListeningSocket::Listen(int backlog) {
  const bool listening = StartListening(backlog);
  if (!listening) m_strError = BindErrorText(errno, GetPort());
  return listening ? 1 : 0;
}

bool CListeningSocket::StartListening(int backlog) {
  if (m_nDescriptor < 0 || m_pNotifier) {
    errno = EBADF;
    return false;
  }
  RaiseDescriptorLimit();
  if (::listen(m_nDescriptor, backlog) != 0) return false;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < std::min(cores, kMaxLoops); ++i) {
    auto loop = std::make_unique<CServingLoop>(m_hub);
    m_hub.Attach(loop.get());
    const bool started = loop->Start();
    m_loops.push_back(std::move(loop));
    if (!started) {
      const int error = errno;
      Stop();
      errno = error;
      return false;
    }
  }
  m_pNotifier = std::make_unique<QSocketNotifier>(m_nDescriptor, QSocketNotifier::Read);
  QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(), [this] { AcceptPending(); });
  m_pRest = std::make_unique<QTimer>();
  m_pRest->setSingleShot(true);
  QObject::connect(m_pRest.get(), &QTimer::timeout, m_pRest.get(), [this] {
    if (m_pNotifier) m_pNotifier->setEnabled(true);
  });
  return true;
}

unsigned CListeningSocket::GetPort() const {
  if (m_nDescriptor < 0) return 0;
  sockaddr_in where{};
  socklen_t length = sizeof where;
  if (::getsockname(m_nDescriptor, reinterpret_cast<sockaddr*>(&where), &length) != 0) return 0;
  return ntohs(where.sin_port);
}

void CListeningSocket::AcceptPending() {
  for (int i = 0; i < kAcceptsPerTurn; ++i) {
    const int fd = ::accept4(m_nDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      OnAccept(fd);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      // Out of descriptors (or memory): everyone connected is still served, and the
      // waiting newcomers are taken once some have gone.
      m_pNotifier->setEnabled(false);
      m_pRest->start(kAcceptRestMs);
    }
    return;
  }
}

void CListeningSocket::OnAccept(std::intptr_t descriptor) {
  if (descriptor < 0) return;
  const int fd = static_cast<int>(descriptor);
  if (m_loops.empty()) {
    ::close(fd);
    return;
  }
  // Whatever its size, the greeting is not held back to be coalesced, nor a typed cell.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleS, sizeof kKeepIdleS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalS, sizeof kKeepIntervalS);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepCount, sizeof kKeepCount);
  // A small session stays on one loop, where a relay needs no hand-over between threads;
  // a crowd is spread over more loops as it grows.
  const std::size_t wanted = 1 + RunningThreads() / kConnectionsPerLoop;
  const std::size_t used = std::min(m_loops.size(), wanted);
  CServingLoop* least = m_loops.front().get();
  for (std::size_t i = 1; i < used; ++i)
    if (m_loops[i]->Connections() < least->Connections()) least = m_loops[i].get();
  least->Adopt(fd);
}

std::size_t CListeningSocket::RunningThreads() const {
  std::size_t count = 0;
  for (const auto& loop : m_loops) count += loop->Connections();
  return count;
}
