/*
 * Opens WebSockets one by one on the caller's thread and spreads them over several epoll sets,
 * each emptied by its own thread in Drain. The byte and ended counts are atomic because those
 * threads write them; the descriptor list and the opened count are touched only by the calling
 * side. CloseAll is final: the threads are not started again, so sockets opened after it would not
 * be drained.
 */
#include "spectators.h"

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "loopback.h"

namespace {

// Any 16 bytes in base64 will do: the answer's accept key is not checked.
constexpr const char* kKey = "YmVuY2gtc3BlY3RhdG9yIQ==";

}  // namespace

// All epoll sets exist before the first thread starts, and each thread gets its own by value. At
// least one is needed, since Open takes a remainder by their number.
CSpectators::CSpectators(unsigned webPort, int threads) : m_port(webPort) {
  for (int i = 0; i < threads; ++i) m_epolls.push_back(::epoll_create1(EPOLL_CLOEXEC));
  for (const int epoll : m_epolls) m_threads.emplace_back([this, epoll] { Drain(epoll); });
}

CSpectators::~CSpectators() {
  CloseAll();
  for (const int epoll : m_epolls) ::close(epoll);
}

bool CSpectators::Upgraded(const std::string& head) {
  return head.rfind("HTTP/1.1 101 ", 0) == 0 && head.find("\r\n\r\n") != std::string::npos;
}

std::size_t CSpectators::Open(std::size_t count, int timeoutMs) {
  const std::string request = "GET /session HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + kKey +
                              "\r\nSec-WebSocket-Version: 13\r\n\r\n";
  std::size_t opened = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int fd = ConnectLoopback(m_port, true);
    if (fd < 0) continue;
    std::string head;
    bool ok = WriteAll(fd, reinterpret_cast<const std::uint8_t*>(request.data()), request.size(), timeoutMs);
    // The time for the answer starts after the request is written, separately for each socket.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Byte by byte up to the blank line: the frames after it are the drain's.
    while (ok && head.find("\r\n\r\n") == std::string::npos && head.size() < 4096) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char c = 0;
      const ssize_t n = ::read(fd, &c, 1);
      // Nothing was read, so the loop goes round again, where the deadline is checked.
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) break;
      head += c;
    }
    if (!ok || !Upgraded(head)) {
      ::close(fd);
      continue;
    }
    // Added before the set is picked, so the size is already at least 1: with four sets the first
    // socket goes to set 1 and the fourth to set 0.
    m_fds.push_back(fd);
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.fd = fd;
    ::epoll_ctl(m_epolls[m_fds.size() % m_epolls.size()], EPOLL_CTL_ADD, fd, &e);
    ++opened;
    ++m_nOpened;
  }
  return opened;
}

// Only endings seen by Drain are subtracted; sockets closed by CloseAll still count.
std::size_t CSpectators::Connected() const { return m_nOpened - m_nEnded; }

void CSpectators::Drain(int epoll) {
  std::vector<epoll_event> events(256);
  std::vector<std::uint8_t> buffer(256 * 1024);
  while (!m_bStop) {
    // The 20 ms limit lets an idle thread notice m_bStop; a failed wait gives -1 and skips the
    // loop below.
    const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 20);
    for (int i = 0; i < n; ++i) {
      const int fd = events[static_cast<std::size_t>(i)].data.fd;
      // One read per event is enough, since the level-triggered set reports a socket again while
      // data remains.
      const ssize_t got = ::read(fd, buffer.data(), buffer.size());
      if (got > 0) {
        m_nBytes += static_cast<std::uint64_t>(got);
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);  // the server ended it
        ++m_nEnded;
      }
    }
  }
}

// The exchange lets only the first call join the threads, so the destructor may call this again.
// Joining comes before closing, so no thread reads a descriptor that is already closed.
void CSpectators::CloseAll() {
  if (!m_bStop.exchange(true))
    for (std::thread& t : m_threads) t.join();
  for (const int fd : m_fds) ::close(fd);
  m_fds.clear();
}
