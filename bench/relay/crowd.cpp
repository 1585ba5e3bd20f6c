/*
 * Opens many connections to a relay, spreads them over a few epoll threads and measures what
 * reaches each one. A participant belongs to one reading thread, which does its socket's reads and
 * writes once Join has registered it; the calling thread follows it through atomic counters.
 * StartSending and StopSending reach the threads through a flag and a generation number, and
 * StopSending then waits for a count of unfinished participants to fall to zero. Joining comes
 * before sending, and LeaveAll ends the threads for good.
 */
#include "crowd.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "loopback.h"
#include "record_counter.h"
#include "record_size.h"

namespace {

constexpr std::size_t kRecordsPerChunk = 64;
// Buffers left to grow take gigabytes of kernel memory for a crowd of sockets that the
// relay fills; the kernel then prunes and drops even on loopback.
constexpr int kSocketBuffer = 256 * 1024;
// Flat out, a cursor move after every few cells, but below the server's limit of 100 a
// second per copy (over it, the copy is ended).
constexpr std::uint64_t kCellsPerCursor = 4;
// 12.5 ms between moves makes at most 80 a second.
constexpr std::int64_t kCursorIntervalNs = 12'500'000;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct CCrowd::Participant {
  int fd = -1;
  CRecordCounter counter;  // the reading thread's alone
  std::vector<std::uint8_t> chunk;
  // The place in chunk and the place within a record are both worked out from this total, so it
  // must count cell bytes only, not cursor moves.
  std::uint64_t written = 0;  // bytes, the reading thread's alone
  std::vector<std::uint8_t> cursor;  // a cursor move going out, the reading thread's alone
  std::size_t cursorAt = 0;
  std::uint64_t nextCursorCell = 0;
  std::int64_t nextCursorNs = 0;
  bool watchingOut = false;
  bool gone = false;     // no longer watched
  bool settled = false;  // done writing since the last stop
  std::atomic<std::uint64_t> deliveries{0};
  std::atomic<std::uint64_t> sent{0};
  std::atomic<std::int64_t> lastArrival{0};
  std::atomic<std::uint64_t> cursors{0};
  std::atomic<std::uint64_t> cursorsSent{0};
  std::atomic<std::int64_t> lastCursor{0};
  std::atomic<bool> greeted{false};
  std::atomic<bool> cut{false};
};

struct CCrowd::Reader {
  int epoll = -1;
  std::mutex lock;  // guards mine while the bench adds to it
  std::vector<Participant*> mine;
  bool sending = false;  // as this thread last saw it
  std::thread thread;
};

// At least one thread is needed, since Join divides by the number of readers.
CCrowd::CCrowd(unsigned port, int threads, bool extension) : m_port(port), m_bExtension(extension) {
  for (int i = 0; i < threads; ++i) {
    auto r = std::make_unique<Reader>();
    r->epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_readers.push_back(std::move(r));
  }
  for (auto& r : m_readers) r->thread = std::thread([this, reader = r.get()] { ReaderLoop(*reader); });
}

CCrowd::~CCrowd() {
  LeaveAll();
  for (auto& r : m_readers) ::close(r->epoll);
}

// 150 newcomers come as waves of 64, 64 and 22. On false, those already connected stay in the
// crowd until LeaveAll.
bool CCrowd::Join(std::size_t count, int waveTimeoutMs) {
  // Waves below the server's backlog: a refused handshake comes back only after seconds.
  constexpr std::size_t kWave = 64;
  while (count > 0) {
    const std::size_t wave = std::min(count, kWave);
    const std::size_t target = m_participants.size() + wave;
    for (std::size_t k = 0; k < wave; ++k) {
      const int fd = ConnectLoopback(m_port, true, kSocketBuffer);
      if (fd < 0) return false;
      if (m_bExtension) {
        // Sent before the socket is registered with epoll, so no reading thread is writing to it
        // yet.
        const std::vector<std::uint8_t> hello = wire::ExtHello("bench");
        if (!WriteAll(fd, hello.data(), hello.size())) {
          ::close(fd);
          return false;
        }
      }
      auto p = std::make_unique<Participant>();
      p->fd = fd;
      const std::size_t index = m_participants.size();
      for (std::size_t i = 0; i < kRecordsPerChunk; ++i) {
        // Neighbouring records differ by steps of 7 before the XOR. Each participant writes
        // columns 0 to 63 of row index % 200, so the first 200 have a row to themselves and the
        // next one shares row 0.
        const auto value = static_cast<std::uint16_t>(0x1F00 ^ ((i * 7 + index) & 0xFFFF));
        const std::vector<std::uint8_t> r = wire::OneCell(static_cast<int>(i % 80), static_cast<int>(index % 200), value);
        p->chunk.insert(p->chunk.end(), r.begin(), r.end());
      }
      Reader& reader = *m_readers[index % m_readers.size()];
      {
        // The reading thread may be walking this list for a new generation at the same moment.
        std::lock_guard<std::mutex> hold(reader.lock);
        reader.mine.push_back(p.get());
      }
      epoll_event e{};
      e.events = EPOLLIN | EPOLLRDHUP;
      // The participant lives on the heap, so this address stays good after the move into
      // m_participants on the next line.
      e.data.ptr = p.get();
      m_participants.push_back(std::move(p));
      ::epoll_ctl(reader.epoll, EPOLL_CTL_ADD, fd, &e);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waveTimeoutMs);
    // The target covers earlier waves too. One connection cut off at any time fails the wave at
    // once rather than at the timeout.
    while (Greeted() < target) {
      if (std::chrono::steady_clock::now() > end || CutOff() > 0) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    count -= wave;
  }
  return true;
}

int CCrowd::Fd(std::size_t i) const { return m_participants[i]->fd; }

std::size_t CCrowd::Greeted() const {
  std::size_t n = 0;
  for (const auto& p : m_participants) n += p->greeted ? 1 : 0;
  return n;
}

std::size_t CCrowd::CutOff() const {
  std::size_t n = 0;
  for (const auto& p : m_participants) n += p->cut ? 1 : 0;
  return n;
}

// The counters keep moving while they are added up, so during traffic the sum is not the state of
// one instant.
std::uint64_t CCrowd::Deliveries() const {
  std::uint64_t n = 0;
  for (const auto& p : m_participants) n += p->deliveries;
  return n;
}

std::uint64_t CCrowd::DeliveriesOf(std::size_t i) const { return m_participants[i]->deliveries; }
std::uint64_t CCrowd::SentOf(std::size_t i) const { return m_participants[i]->sent; }
bool CCrowd::CutOffOf(std::size_t i) const { return m_participants[i]->cut; }
// Stays 0 until the first delivery after the greeting.
std::int64_t CCrowd::LastArrivalNs(std::size_t i) const { return m_participants[i]->lastArrival; }
std::int64_t CCrowd::LastCursorNs(std::size_t i) const { return m_participants[i]->lastCursor; }

std::uint64_t CCrowd::Cursors() const {
  std::uint64_t n = 0;
  for (const auto& p : m_participants) n += p->cursors;
  return n;
}

std::uint64_t CCrowd::CursorsSent() const {
  std::uint64_t n = 0;
  for (const auto& p : m_participants) n += p->cursorsSent;
  return n;
}

void CCrowd::StartSending() {
  // The flag is set before the generation moves, so a thread that sees the new generation also
  // sees the flag that belongs to it.
  m_bSending = true;
  ++m_nSendingGeneration;
}

bool CCrowd::StopSending(int timeoutMs) {
  // Set before the generation moves: a quick thread could otherwise count its participants down
  // before the total is in place.
  m_nWriting = m_participants.size();
  m_bSending = false;
  ++m_nSendingGeneration;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_nWriting > 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void CCrowd::ReaderLoop(Reader& r) {
  std::vector<epoll_event> events(256);
  int generation = 0;
  while (!m_bStop) {
    if (generation != m_nSendingGeneration) {
      generation = m_nSendingGeneration;
      // A copy for the thread, so that all participants it handles in one round are treated alike
      // even if the flag changes meanwhile.
      r.sending = m_bSending;
      std::lock_guard<std::mutex> hold(r.lock);
      for (Participant* p : r.mine) {
        p->settled = false;
        if (p->gone) {
          // One already cut off gets no more events, so it is counted here; StopSending would
          // otherwise wait for it until its timeout.
          Settle(r, *p);
          continue;
        }
        p->watchingOut = true;  // writes until the stop, then to its record's end
        epoll_event e{};
        e.events = EPOLLIN | EPOLLRDHUP | EPOLLOUT;
        e.data.ptr = p;
        ::epoll_ctl(r.epoll, EPOLL_CTL_MOD, p->fd, &e);
      }
    }
    // The 20 ms limit bounds how late an idle thread notices a stop or a new generation.
    const int n = ::epoll_wait(r.epoll, events.data(), static_cast<int>(events.size()), 20);
    for (int i = 0; i < n; ++i) {
      const epoll_event& e = events[static_cast<std::size_t>(i)];
      auto& p = *static_cast<Participant*>(e.data.ptr);
      if (p.gone) continue;
      // Hang-ups and errors go through the read as well: it returns 0 or fails, and that leads to
      // Forget.
      if ((e.events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) ReadOnce(r, p);
      if ((e.events & EPOLLOUT) != 0 && !p.gone) WriteOnce(r, p);
    }
  }
}

// One read for each event is enough: epoll is level-triggered here and reports the socket again
// while bytes remain.
void CCrowd::ReadOnce(Reader& r, Participant& p) {
  std::uint8_t buffer[64 * 1024];
  const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n > 0) {
    p.counter.Feed(buffer, static_cast<std::size_t>(n));
    if (p.counter.Deliveries() != p.deliveries) {
      // The time is stored before the count, so whoever sees the new count finds a time at least
      // as recent. A record still incomplete changes neither.
      p.lastArrival = NowNs();
      p.deliveries = p.counter.Deliveries();
    }
    if (p.counter.Cursors() != p.cursors) {
      p.lastCursor = NowNs();
      p.cursors = p.counter.Cursors();
    }
    if (p.counter.Greeted() && (!m_bExtension || p.counter.Answered())) p.greeted = true;
    if (!p.counter.Terminated()) return;
  }
  Forget(r, p);  // the relay ended this connection
}

// A cursor move under way goes out first, since cell bytes in the middle of it would break the
// framing.
void CCrowd::WriteOnce(Reader& r, Participant& p) {
  if (!p.watchingOut || !WriteCursor(r, p)) return;
  const std::size_t size = p.chunk.size();
  const auto at = static_cast<std::size_t>(p.written % size);
  const auto partial = static_cast<std::size_t>(p.written % wire::kOneCellRecord);
  // While sending, the rest of the chunk; after the stop, only the rest of the current record.
  // With 64 records of 22 bytes and 1440 written, at is 32 and partial is 10, so 1376 bytes are
  // offered while sending and 12 after the stop.
  const std::size_t length = r.sending ? size - at : (partial == 0 ? 0 : wire::kOneCellRecord - partial);
  if (length > 0) {
    const ssize_t n = ::send(p.fd, p.chunk.data() + at, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      Forget(r, p);
      return;
    }
    if (n > 0) p.written += static_cast<std::uint64_t>(n);
    p.sent = p.written / wire::kOneCellRecord;
    if (r.sending || p.written % wire::kOneCellRecord != 0) return;
  }
  if (r.sending) return;
  // At a record's end after the stop: back to reading only.
  p.watchingOut = false;
  // A socket with room reports EPOLLOUT without pause, so leaving it watched would keep the thread
  // spinning.
  epoll_event e{};
  e.events = EPOLLIN | EPOLLRDHUP;
  e.data.ptr = &p;
  ::epoll_ctl(r.epoll, EPOLL_CTL_MOD, p.fd, &e);
  Settle(r, p);
}

// Answers true when cell bytes may follow, whether or not a move went out.
bool CCrowd::WriteCursor(Reader& r, Participant& p) {
  if (!m_bExtension) return true;
  if (p.cursorAt == p.cursor.size()) {
    // Only between two cell records, and never after the stop.
    const std::uint64_t cell = p.written / wire::kOneCellRecord;
    if (!r.sending || p.written % wire::kOneCellRecord != 0 || cell < p.nextCursorCell) return true;
    const std::int64_t now = NowNs();
    if (now < p.nextCursorNs) return true;
    // Cell 165 puts the cursor at column 5, row 2; the next move waits for cell 169 and for the
    // interval, whichever is later.
    p.cursor = wire::ExtCursor(static_cast<int>(cell % 80), static_cast<int>(cell / 80 % 200));
    p.cursorAt = 0;
    p.nextCursorCell = cell + kCellsPerCursor;
    p.nextCursorNs = now + kCursorIntervalNs;
  }
  const ssize_t n =
      ::send(p.fd, p.cursor.data() + p.cursorAt, p.cursor.size() - p.cursorAt, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0 && errno != EAGAIN && errno != EINTR) {
    Forget(r, p);
    return false;
  }
  if (n > 0) p.cursorAt += static_cast<std::size_t>(n);
  // The next call resumes at cursorAt, even after the stop, so a move once begun is completed.
  if (p.cursorAt < p.cursor.size()) return false;
  ++p.cursorsSent;
  return true;
}

// The descriptor stays open until LeaveAll, but must leave the epoll set, which would report the
// hang-up again and again.
void CCrowd::Forget(Reader& r, Participant& p) {
  p.cut = true;
  p.gone = true;
  p.watchingOut = false;
  ::epoll_ctl(r.epoll, EPOLL_CTL_DEL, p.fd, nullptr);
  Settle(r, p);
}

// Does nothing while sending or while writes are still watched, so callers clear watchingOut
// first. The settled mark prevents a second count until the next generation clears it.
void CCrowd::Settle(Reader& r, Participant& p) {
  if (r.sending || p.settled || p.watchingOut) return;
  p.settled = true;
  --m_nWriting;
}

void CCrowd::LeaveAll() {
  // Threads are joined before the sockets they use are closed. A later call, such as the
  // destructor's, skips the joining and finds each descriptor already -1.
  if (!m_bStop.exchange(true))
    for (auto& r : m_readers)
      if (r->thread.joinable()) r->thread.join();
  for (auto& p : m_participants) {
    if (p->fd >= 0) ::close(p->fd);
    p->fd = -1;
  }
}
