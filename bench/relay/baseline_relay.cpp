/*
 * A single-threaded epoll loop keeps one picture in memory and passes cell and row records from
 * each connection on to the others. The picture is stored as the very bytes of the greeting, so a
 * new connection is sent the current state and then the bursts queued after it. Data goes from a
 * read through record splitting and the picture update into shared bursts, which leave by gathered
 * sends. When one queue grows past its bound, reading stops for everybody until it drains.
 * LoadPicture and Listen must come before Run.
 */
#include "baseline_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

#include "record_size.h"

namespace {

// A threshold for pausing reads, not a hard cap: the burst that crosses it is still queued whole.
constexpr std::size_t kQueueBound = 4 * 1024 * 1024;
constexpr std::size_t kReadSize = 64 * 1024;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The fd is registered edge-triggered, so readiness is reported once and has to be remembered here
// until a read or send uses it up.
struct CBaselineRelay::Connection {
  int fd = -1;
  Bytes in;               // a record not yet whole
  // The picture as it was at accept time; null once fully sent. It goes out ahead of anything in
  // out.
  std::shared_ptr<const Bytes> greeting;
  std::size_t greetingSent = 0;
  // Bursts are shared by every queue they wait in: one copy, however many targets.
  std::deque<std::shared_ptr<const Bytes>> out;
  std::size_t frontSent = 0;  // of out.front()
  // The greeting's bytes are not counted, so a slow greeting alone never pauses reading.
  std::size_t queued = 0;     // bytes in out not yet sent
  // True while the connection is listed in m_readable, which keeps it from being listed twice.
  bool readable = false;
  bool overBound = false;
  bool closed = false;
};

CBaselineRelay::CBaselineRelay() = default;

CBaselineRelay::~CBaselineRelay() {
  // A closed connection's descriptor number may already belong to something else, so it must not
  // be closed again.
  for (const auto& c : m_connections)
    if (!c->closed) ::close(c->fd);
  if (m_listener >= 0) ::close(m_listener);
  if (m_epoll >= 0) ::close(m_epoll);
}

bool CBaselineRelay::LoadPicture(const std::string& path, int width, int height, std::string* error) {
  Bytes cells;
  if (path.empty()) {
    // Already in wire order, attribute 0x07 then a space, so this branch needs no swap.
    for (long i = 0; i < long{width} * height; ++i) cells.insert(cells.end(), {0x07, 0x20});
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      *error = "cannot read '" + path + "'";
      return false;
    }
    cells.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Drops an odd last byte, which would be half a cell.
    cells.resize(cells.size() / 2 * 2);
    if (cells.empty() || width <= 0) {
      *error = "no cells in '" + path + "'";
      return false;
    }
    // The height passed in is replaced by the rows the file needs, rounded up: 170 cells at width
    // 80 give (170 + 79) / 80 = 3 rows, and the last 70 cells are filled with zero bytes.
    height = static_cast<int>((cells.size() / 2 + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width));
    cells.resize(2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The file holds the character first, the wire the attribute.
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) std::swap(cells[i], cells[i + 1]);
  }
  m_width = width;
  m_height = height;
  auto greeting = std::make_shared<Bytes>(wire::GreetingHead(width, height));
  greeting->insert(greeting->end(), cells.begin(), cells.end());
  m_greeting = std::move(greeting);
  return true;
}

unsigned CBaselineRelay::Listen(unsigned port) {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  // With port 0 the system picks a free one, so the address is read back to learn it. A return of
  // 0 means failure.
  if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listener, 4096) != 0 ||
      ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    return 0;
  m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.ptr = nullptr;  // the listener
  ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listener, &e);
  return ntohs(a.sin_port);
}

void CBaselineRelay::Run(const std::atomic<bool>& stop) {
  std::vector<epoll_event> events(1024);
  while (!stop) {
    // With reads pending the wait only polls. Otherwise it sleeps up to 100 ms, which also limits
    // how late a stop or an accept retry is noticed.
    const bool reading = m_nOverBound == 0 && !m_readable.empty();
    const int n = ::epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), reading ? 0 : 100);
    for (int i = 0; i < n; ++i) {
      if (events[static_cast<std::size_t>(i)].data.ptr == nullptr) {
        Accept();
        continue;
      }
      auto& c = *static_cast<Connection*>(events[static_cast<std::size_t>(i)].data.ptr);
      // An earlier event of this batch may have closed it; the object itself lives until the round
      // ends.
      if (c.closed) continue;
      const std::uint32_t what = events[static_cast<std::size_t>(i)].events;
      if ((what & EPOLLOUT) != 0) Flush(c);
      // Hang-ups and errors take the read path too, where read reports them and the connection is
      // closed.
      if ((what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0 && !c.readable && !c.closed) {
        c.readable = true;
        m_readable.push_back(&c);
      }
    }
    if (m_acceptAgainMs != 0 && NowMs() >= m_acceptAgainMs) {
      m_acceptAgainMs = 0;
      epoll_event e{};
      e.events = EPOLLIN;
      ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listener, &e);
    }
    // One read per readable connection and round, while no queue is over its bound.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_readable.size(); ++i) {
      Connection* c = m_readable[i];
      if (c->closed) continue;
      // Checked anew for each connection, since a read's relaying can push a queue over the bound.
      // Those not read stay listed, as no new edge would announce the bytes already waiting.
      if (m_nOverBound == 0 && !ReadOnce(*c)) {
        c->readable = false;
        continue;
      }
      if (!c->closed) m_readable[kept++] = c;
    }
    m_readable.resize(kept);
    if (m_bAnyClosed) {
      // Connections are freed only here, because epoll events of the round carry raw pointers to
      // them.
      std::erase_if(m_connections, [](const auto& c) { return c->closed; });
      m_bAnyClosed = false;
    }
  }
}

void CBaselineRelay::Accept() {
  for (;;) {
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: accept again in a moment, serve everybody meanwhile.
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, m_listener, nullptr);
        m_acceptAgainMs = NowMs() + 100;
      }
      return;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->greeting = m_greeting;
    epoll_event e{};
    e.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    e.data.ptr = c.get();
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &e);
    m_connections.push_back(std::move(c));
    // Starts the greeting at once; what the socket does not take waits for EPOLLOUT.
    Flush(*m_connections.back());
  }
}

bool CBaselineRelay::ReadOnce(Connection& c) {
  std::uint8_t buffer[kReadSize];
  const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  if (n <= 0) {
    Close(c);
    return false;
  }
  c.in.insert(c.in.end(), buffer, buffer + n);
  // Whole records go on as one burst; the rest waits for the next read.
  Bytes burst;
  std::size_t at = 0;
  for (;;) {
    const std::optional<std::uint64_t> size = wire::RecordSize(c.in.data() + at, c.in.size() - at);
    // An incomplete record stays in c.in until more bytes arrive.
    if (!size || *size > c.in.size() - at) break;
    const std::uint8_t* record = c.in.data() + at;
    const std::int32_t tag = wire::ReadInt(record);
    at += static_cast<std::size_t>(*size);
    if (tag == wire::kTerminate) {
      at = c.in.size();  // the rest of this burst is dropped
      break;
    }
    // Records of other kinds are consumed but neither applied nor relayed.
    if (tag != wire::kCells && tag != wire::kInsertRow) continue;
    if (!Apply(record, static_cast<std::size_t>(*size))) {
      Close(c);
      return false;
    }
    burst.insert(burst.end(), record, record + *size);
  }
  c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(at));
  if (!burst.empty()) Relay(c, std::move(burst));
  // A full buffer means more may be waiting, so the connection stays listed. A short read has
  // emptied the socket, and new data will raise a new edge.
  return static_cast<std::size_t>(n) == sizeof buffer;
}

// Writes one record into the picture; false means it reaches outside the picture, and the caller
// then closes the sender.
bool CBaselineRelay::Apply(const std::uint8_t* record, std::size_t) {
  const auto w = static_cast<std::size_t>(m_width);
  if (wire::ReadInt(record) == wire::kInsertRow) {
    const std::int32_t row = wire::ReadInt(record + 4);
    if (row < 0 || row >= m_height) return false;
    Bytes& p = Picture();
    const std::size_t first = 32 + 2 * w * static_cast<std::size_t>(row);
    // Rows from this one on move down and the last is lost. At 80 x 200, row 199 starts at 32 +
    // 160 * 199 = 31872 of 32032 bytes, so nothing is moved and the row is just blanked.
    std::memmove(p.data() + first + 2 * w, p.data() + first, p.size() - first - 2 * w);
    for (std::size_t x = 0; x < w; ++x) {
      p[first + 2 * x] = 0x07;
      p[first + 2 * x + 1] = 0x20;
    }
    return true;
  }
  const std::int32_t left = wire::ReadInt(record + 4), top = wire::ReadInt(record + 8);
  const std::int32_t right = wire::ReadInt(record + 12), bottom = wire::ReadInt(record + 16);
  if (right <= left || bottom <= top) return true;  // no cells
  if (left < 0 || top < 0 || right > m_width || bottom > m_height) return false;
  Bytes& p = Picture();
  const std::size_t run = 2 * static_cast<std::size_t>(right - left);
  const std::uint8_t* cells = record + wire::kCellsHeader;
  for (std::int32_t y = top; y < bottom; ++y, cells += run)
    std::memcpy(p.data() + 32 + 2 * (w * static_cast<std::size_t>(y) + static_cast<std::size_t>(left)), cells, run);
  return true;
}

// Copy on write: while a connection is still sending the greeting, its bytes must not change, so
// the edit goes to a fresh copy that later connections receive.
CBaselineRelay::Bytes& CBaselineRelay::Picture() {
  if (m_greeting.use_count() > 1) m_greeting = std::make_shared<Bytes>(*m_greeting);
  return *m_greeting;
}

void CBaselineRelay::Relay(const Connection& from, Bytes burst) {
  const auto shared = std::make_shared<const Bytes>(std::move(burst));
  for (const auto& target : m_connections) {
    Connection& c = *target;
    if (&c == &from || c.closed) continue;
    // Must be taken before the push. A connection with data still waiting is left to EPOLLOUT,
    // which spares a send call per burst.
    const bool idle = c.greeting == nullptr && c.queued == 0;
    c.out.push_back(shared);
    c.queued += shared->size();
    if (idle) Flush(c);  // the one send for this burst; otherwise EPOLLOUT sends it
    else Account(c);
  }
}

void CBaselineRelay::Flush(Connection& c) {
  constexpr std::size_t kParts = 64;
  // Sends until nothing is left or the socket is full; only a full socket brings the next EPOLLOUT
  // edge.
  while (!c.closed) {
    iovec parts[kParts];
    std::size_t count = 0;
    if (c.greeting) parts[count++] = {const_cast<std::uint8_t*>(c.greeting->data()) + c.greetingSent,
                                      c.greeting->size() - c.greetingSent};
    for (std::size_t i = 0; i < c.out.size() && count < kParts; ++i) {
      const std::size_t skip = i == 0 ? c.frontSent : 0;
      parts[count++] = {const_cast<std::uint8_t*>(c.out[i]->data()) + skip, c.out[i]->size() - skip};
    }
    if (count == 0) break;
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = count;
    // MSG_NOSIGNAL turns a write to a vanished peer into an error here rather than a SIGPIPE that
    // would end the process.
    const ssize_t n = ::sendmsg(c.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) break;
      Close(c);
      return;
    }
    auto sent = static_cast<std::size_t>(n);
    if (c.greeting) {
      const std::size_t part = std::min(sent, c.greeting->size() - c.greetingSent);
      c.greetingSent += part;
      sent -= part;
      // Letting go of the reference allows Picture to edit in place again.
      if (c.greetingSent == c.greeting->size()) c.greeting.reset();
    }
    // Only burst bytes are left in sent by now, matching what queued counts.
    c.queued -= sent;
    // A send may end inside a burst: with 500 bytes left of the front one and 800 sent, the front
    // is popped and frontSent becomes 300 in the next.
    while (sent > 0) {
      const std::size_t part = std::min(sent, c.out.front()->size() - c.frontSent);
      c.frontSent += part;
      sent -= part;
      if (c.frontSent == c.out.front()->size()) {
        c.out.pop_front();
        c.frontSent = 0;
      }
    }
  }
  Account(c);
}

// Changes the shared count only when the connection crosses the bound, so it must run after every
// change to queued or closed.
void CBaselineRelay::Account(Connection& c) {
  const bool over = !c.closed && c.queued > kQueueBound;
  if (over != c.overBound) {
    c.overBound = over;
    if (over) ++m_nOverBound;
    else --m_nOverBound;
  }
}

void CBaselineRelay::Close(Connection& c) {
  if (c.closed) return;
  c.closed = true;
  // Run after closed is set, so a connection over its bound gives up its place in the count;
  // otherwise reading would stay paused for good.
  Account(c);
  ::close(c.fd);  // leaves the epoll set with it
  m_bAnyClosed = true;  // dropped from the list when the round ends
}
