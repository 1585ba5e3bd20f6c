#include "server/serving_loop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "server/relay_hub.h"
#include "server/serving_socket.h"

namespace {
// Read at a time from one connection before the next gets its turn.
constexpr std::size_t kReadBytes = 64 * 1024;
// How often a loop with connections holding records back, fallen behind or ending looks
// at the clock.
constexpr int kWatchMs = 250;
// Relayed bytes that may wait for a busy loop to take them: past them the server stops
// reading from senders until it has.
constexpr std::size_t kMaxInboxBytes = std::size_t{16} * 1024 * 1024;
// The loop whose thread this is, if any: a loop does not wake itself.
thread_local const CServingLoop* t_pCurrentLoop = nullptr;
}  // namespace

CServingLoop::CServingLoop(CRelayHub& hub) : m_hub(hub), m_buffer(kReadBytes) {}

CServingLoop::~CServingLoop() {
  Stop();
  Wait();
  // Handed over after the end: closed unserved.
  for (Command& command : m_inbox)
    if (command.kind == Command::Kind::kAdopt) ::close(command.fd);
  if (m_nWake >= 0) ::close(m_nWake);
  if (m_nEpoll >= 0) ::close(m_nEpoll);
}

bool CServingLoop::Start() {
  m_nEpoll = ::epoll_create1(EPOLL_CLOEXEC);
  m_nWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_nEpoll < 0 || m_nWake < 0) return false;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = nullptr;  // the wake-up
  if (::epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, m_nWake, &event) != 0) return false;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void CServingLoop::Adopt(int fd) {
  // Counted at once, so that a crowd arriving together is spread over the loops.
  ++m_nConnections;
  if (Push(Command{Command::Kind::kAdopt, fd, {}})) Wake();
}

void CServingLoop::Stop() {
  if (m_thread.joinable() && Push(Command{Command::Kind::kStop, -1, {}})) Wake();
}

void CServingLoop::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

bool CServingLoop::Push(Command command) {
  bool over = false;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_inboxMutex);
    if (command.burst.block || command.burst.reply) {
      m_nInboxBytes += (command.burst.block ? command.burst.block->size() : 0) +
                       (command.burst.reply ? command.burst.reply->size() : 0);
      if (!m_bInboxOver && m_nInboxBytes > kMaxInboxBytes) {
        m_bInboxOver = true;
        over = true;
      }
    }
    m_inbox.push_back(std::move(command));
    if (t_pCurrentLoop == this) {
      // Posted by this loop itself (a connection that leaves tells the others): it takes
      // the inbox before it waits again, and a wake-up from elsewhere is still owed.
      m_bSelfPosted = true;
    } else {
      wake = !m_bWakePending;
      m_bWakePending = true;
    }
  }
  if (over) m_hub.SetOverBound(true);
  return wake;
}

bool CServingLoop::PostBurst(Burst burst) {
  return Push(Command{Command::Kind::kBurst, -1, std::move(burst)});
}

void CServingLoop::Wake() {
  const std::uint64_t one = 1;
  // A full counter already wakes the loop.
  (void)!::write(m_nWake, &one, sizeof one);
}

void CServingLoop::Resume() {
  if (t_pCurrentLoop != this) Wake();
}

void CServingLoop::TakeInbox() {
  std::vector<Command> commands;
  {
    std::lock_guard<std::mutex> lock(m_inboxMutex);
    commands.swap(m_inbox);
    m_bWakePending = false;
    m_bSelfPosted = false;
    m_nInboxBytes = 0;
    // Released once the bursts are in the connections' queues, where they are counted.
    m_bReleaseInbox = m_bReleaseInbox || m_bInboxOver;
    m_bInboxOver = false;
  }
  for (Command& command : commands) {
    switch (command.kind) {
      case Command::Kind::kAdopt:
        AdoptNow(command.fd);
        break;
      case Command::Kind::kBurst:
        for (const auto& s : m_connections) {
          if (s->IsEnding()) continue;
          if (s->Deliver(command.burst)) MarkDirty(s.get());
        }
        break;
      case Command::Kind::kStop:
        if (!m_bStopping) {
          m_bStopping = true;
          m_stopDeadline = Clock::now() + std::chrono::milliseconds(kLingerMs);
          for (const auto& s : m_connections) {
            s->Finish(false);
            MarkDirty(s.get());
          }
        }
        break;
    }
  }
}

void CServingLoop::AdoptNow(int fd) {
  auto s = std::make_unique<CServingSocket>(fd, m_hub, this);
  epoll_event event{};
  event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  event.data.ptr = s.get();
  // While a member may come back, a newcomer's greeting waits briefly for its first
  // records (see CServingSocket::HoldGreeting); the next tick comes no later than that.
  const bool hold = !m_bStopping && m_hub.HoldsGreetings();
  if (hold) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(m_hub.Liveness().greetingHoldMs);
    s->HoldGreeting(until);
    m_nextTick = std::min(m_nextTick, until);
  }
  if (m_bStopping || !(hold || s->Greet()) || ::epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, fd, &event) != 0) {
    --m_nConnections;
    return;  // closed with it
  }
  s->m_nIndex = m_connections.size();
  CServingSocket* raw = s.get();
  m_connections.push_back(std::move(s));
  // The greeting starts at once; what the system does not take waits for EPOLLOUT.
  if (!hold) MarkDirty(raw);
}

void CServingLoop::MarkReadable(CServingSocket* s) {
  if (s->m_bReadable || s->m_bClosed) return;
  s->m_bReadable = true;
  m_readable.push_back(s);
}

void CServingLoop::MarkDirty(CServingSocket* s) {
  if (s->m_bDirty || s->m_bClosed) return;
  s->m_bDirty = true;
  m_dirty.push_back(s);
}

void CServingLoop::Watch(CServingSocket* s) {
  if (s->m_bWatched || s->m_bClosed) return;
  s->m_bWatched = true;
  m_watched.push_back(s);
}

void CServingLoop::CloseSoon(CServingSocket* s) {
  if (s->m_bClosed) return;
  s->m_bClosed = true;
  ::epoll_ctl(m_nEpoll, EPOLL_CTL_DEL, s->Descriptor(), nullptr);
  m_closing.push_back(s);
}

void CServingLoop::ReadRound() {
  // While the server is over a bound of its own, senders are not read; connections that
  // are ending are, so that they close cleanly.
  std::size_t kept = 0;
  for (CServingSocket* s : m_readable) {
    if (s->m_bClosed) continue;
    bool again = true;
    // Asked before every read: a round over many senders must not overshoot the bound.
    if (s->IsEnding() || !m_hub.Paused()) {
      const bool held = s->IsHeld();
      const CServingSocket::Read read = s->ReadOnce(m_buffer.data(), m_buffer.size());
      again = read == CServingSocket::Read::kMore;
      // Its first records came: its greeting goes now.
      if (held && !s->IsHeld()) MarkDirty(s);
      if (s->IsEnding()) {
        MarkDirty(s);
        Watch(s);
      }
    }
    if (again) {
      m_readable[kept++] = s;
    } else {
      s->m_bReadable = false;
    }
  }
  m_readable.resize(kept);
}

void CServingLoop::FlushDirty(Clock::time_point now) {
  for (CServingSocket* s : m_dirty) {
    s->m_bDirty = false;
    if (s->m_bClosed) continue;
    if (!s->Flush(now) || s->IsDone()) {
      CloseSoon(s);
      continue;
    }
    if (s->WantsPicture()) m_catchingUp.push_back(s);
    if (s->IsWatched()) Watch(s);
  }
  m_dirty.clear();
}

void CServingLoop::CatchUp(Clock::time_point now) {
  if (m_catchingUp.empty()) return;
  for (CServingSocket* s : m_catchingUp) s->TakePicture();
  // Every burst a picture holds was posted before it was taken, so it is in the inbox
  // now or was handed over before.
  TakeInbox();
  for (CServingSocket* s : m_catchingUp) {
    s->SendPicture();
    MarkDirty(s);
  }
  m_catchingUp.clear();
  FlushDirty(now);
}

void CServingLoop::CheckWatched(Clock::time_point now) {
  std::size_t kept = 0;
  for (CServingSocket* s : m_watched) {
    if (s->m_bClosed) continue;
    if (s->IsDone() || s->IsStalled(now)) {
      // Cut off: nothing more goes to a connection that has taken nothing for so long.
      s->Finish(true, CRelayHub::Departure::kLost);
      CloseSoon(s);
      continue;
    }
    if (s->Doze(now)) MarkDirty(s);
    if (s->IsWatched()) {
      m_watched[kept++] = s;
    } else {
      s->m_bWatched = false;
    }
  }
  m_watched.resize(kept);
}

void CServingLoop::Bury() {
  if (m_closing.empty()) return;
  // The lists that outlive one turn of the loop let go of them first.
  for (std::vector<CServingSocket*>* list : {&m_readable, &m_watched}) {
    list->erase(std::remove_if(list->begin(), list->end(), [](CServingSocket* s) { return s->m_bClosed; }),
                list->end());
  }
  for (CServingSocket* s : m_closing) {
    // Out of the loop's lists in O(1): the last connection takes its place.
    const std::size_t index = s->m_nIndex;
    std::unique_ptr<CServingSocket> gone = std::move(m_connections[index]);
    if (index + 1 != m_connections.size()) {
      m_connections[index] = std::move(m_connections.back());
      m_connections[index]->m_nIndex = index;
    }
    m_connections.pop_back();
    --m_nConnections;
  }
  m_closing.clear();
}

CServingLoop::Clock::time_point CServingLoop::Tick(Clock::time_point now) {
  const bool paused = m_hub.Paused();
  Clock::time_point next = now + std::chrono::milliseconds(m_hub.Liveness().TickMs());
  for (const auto& s : m_connections) {
    if (s->m_bClosed) continue;
    if (s->Beat(now, m_hub.Liveness(), paused)) MarkDirty(s.get());
    if (s->IsHeld()) next = std::min(next, s->HeldUntil());
  }
  m_hub.Tidy();
  return next;
}

int CServingLoop::Timeout() const {
  if (m_bSelfPosted || !m_catchingUp.empty()) return 0;
  if (!m_readable.empty() && !m_hub.Paused()) return 0;
  int timeout = !m_watched.empty() || m_bStopping ? kWatchMs : INT_MAX;
  if (!m_connections.empty()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_nextTick - Clock::now()).count();
    timeout = static_cast<int>(std::clamp<decltype(left)>(left, 0, timeout));
  }
  return timeout == INT_MAX ? -1 : timeout;
}

void CServingLoop::Run() {
  t_pCurrentLoop = this;
  constexpr int kEvents = 256;
  epoll_event events[kEvents];
  for (;;) {
    const int count = ::epoll_wait(m_nEpoll, events, kEvents, Timeout());
    for (int i = 0; i < count; ++i) {
      auto* s = static_cast<CServingSocket*>(events[i].data.ptr);
      if (s == nullptr) {
        std::uint64_t value = 0;
        (void)!::read(m_nWake, &value, sizeof value);
        continue;
      }
      if (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) s->m_bHangup = true;
      if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) MarkReadable(s);
      if (events[i].events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) MarkDirty(s);
    }
    TakeInbox();
    ReadRound();
    // What this loop's own connections just relayed, for the others it serves.
    TakeInbox();
    const Clock::time_point now = Clock::now();
    if (!m_connections.empty() && now >= m_nextTick) {
      m_nextTick = Tick(now);
    }
    FlushDirty(now);
    CatchUp(now);
    if (m_bReleaseInbox) {
      m_bReleaseInbox = false;
      m_hub.SetOverBound(false);
    }
    CheckWatched(now);
    Bury();
    if (m_bStopping && (m_connections.empty() || now >= m_stopDeadline)) break;
  }
  // Whatever has not taken its farewell by now is closed as it is.
  for (const auto& s : m_connections) s->Finish(true);
  m_connections.clear();
  m_nConnections = 0;
  m_readable.clear();
  m_watched.clear();
  t_pCurrentLoop = nullptr;
}
