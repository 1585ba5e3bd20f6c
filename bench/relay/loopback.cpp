/*
 * Opens loopback TCP connections, writes whole buffers under a deadline and reads one kernel
 * counter. Connecting and writing both try the call first and poll for room only when it cannot
 * finish at once, which is how their waits stay bounded. Failures come back as -1 or false.
 */
#include "loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

int ConnectLoopback(unsigned port, bool nonBlocking, int bufferBytes) {
  // Non-blocking even when the caller wants a blocking socket, so that the connect can be given up
  // after 5 seconds.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (bufferBytes > 0) {  // before connecting, so the window is scaled to match
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof bufferBytes);
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // errno is tested first, before poll can change it. A failed connect also makes the socket
    // writable, so SO_ERROR decides.
    if (errno != EINPROGRESS || ::poll(&p, 1, 5000) != 1 ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (!nonBlocking) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// MSG_DONTWAIT makes this work alike on blocking and non-blocking sockets, and MSG_NOSIGNAL turns
// a closed peer into an error instead of SIGPIPE. After false, part of the data may already be
// sent.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    // Worked out anew from the fixed end, so many short writes cannot stretch the total wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLOUT, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) < 0) return false;
  }
  return true;
}

long TcpMemoryPressures() {
  // Pairs of lines: "TcpExt: name name ..." then "TcpExt: value value ...".
  std::ifstream in("/proc/net/netstat");
  std::string names, values;
  while (std::getline(in, names) && std::getline(in, values)) {
    if (names.rfind("TcpExt:", 0) != 0) continue;
    std::istringstream n(names), v(values);
    std::string name, value;
    // The label is the first word of both lines, so names and values stay in step.
    while (n >> name && v >> value)
      if (name == "TCPMemoryPressures") return std::stol(value);
  }
  return -1;
}
