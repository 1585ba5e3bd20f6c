#pragma once
// One of the few event loops of a TCP server, on a thread of its own: it owns a share of
// the connections and alone reads and writes them, through epoll. It is one group of the
// relay hub: a relayed burst reaches it as one push onto its inbox and at most one
// wake-up, and it hands the burst to each of its connections itself.
//
// While it has connections it looks at them all every tick (CServerLiveness::TickMs):
// cheap however many there are, and an idle loop with none sleeps.
//
// Everything else reaches it through the inbox too: a connection to adopt, the word to
// stop. Stopping sends REC_TERMINATE to every connection and ends the thread once all
// have taken it, or after kLingerMs, whichever comes first.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/relay_target.h"

class CRelayHub;
class CServingSocket;

class CServingLoop : public CRelayTarget {
 public:
  // How long a stopping loop waits for its connections to take their last bytes.
  static constexpr int kLingerMs = 5000;

  explicit CServingLoop(CRelayHub& hub);
  // Stops, and waits until the thread has ended.
  ~CServingLoop() override;
  CServingLoop(const CServingLoop&) = delete;
  CServingLoop& operator=(const CServingLoop&) = delete;

  // The thread runs; false when it or its descriptors could not be made.
  bool Start();
  // From any thread: a connected descriptor to serve, owned by the loop from now on.
  void Adopt(int fd);
  // From any thread: every connection is told to go; the thread ends after them.
  void Stop();
  // Waits until the thread has ended (at most about kLingerMs after Stop).
  void Wait();

  // Connections being served, ending ones included.
  std::size_t Connections() const { return m_nConnections.load(); }

  bool PostBurst(Burst burst) override;
  void Wake() override;
  void Resume() override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Command {
    enum class Kind { kAdopt, kBurst, kStop } kind;
    int fd = -1;
    Burst burst;
  };

  void Run();
  // Pushes a command; true when the loop must be woken to see it.
  bool Push(Command command);
  void TakeInbox();
  void AdoptNow(int fd);
  void ReadRound();
  void FlushDirty(Clock::time_point now);
  // Brings the connections that fell behind and have drained up to date: each takes the
  // picture as it stands, and is sent it once the bursts it holds have been handed over.
  void CatchUp(Clock::time_point now);
  void CheckWatched(Clock::time_point now);
  // Every connection's beat (see CServingSocket::Beat), and the hub's lost members.
  // Answers when the next look is due.
  Clock::time_point Tick(Clock::time_point now);
  void MarkReadable(CServingSocket* s);
  void MarkDirty(CServingSocket* s);
  void Watch(CServingSocket* s);
  void CloseSoon(CServingSocket* s);
  void Bury();
  int Timeout() const;

  CRelayHub& m_hub;
  int m_nEpoll = -1;
  int m_nWake = -1;
  std::thread m_thread;

  std::mutex m_inboxMutex;  // guards the five below
  std::vector<Command> m_inbox;
  bool m_bWakePending = false;
  bool m_bSelfPosted = false;
  std::size_t m_nInboxBytes = 0;
  bool m_bInboxOver = false;

  // The loop thread's own.
  std::vector<std::unique_ptr<CServingSocket>> m_connections;
  std::vector<CServingSocket*> m_readable;
  std::vector<CServingSocket*> m_dirty;
  std::vector<CServingSocket*> m_watched;  // that may stall (CServingSocket::IsWatched)
  std::vector<CServingSocket*> m_catchingUp;
  std::vector<CServingSocket*> m_closing;
  std::vector<std::uint8_t> m_buffer;
  bool m_bReleaseInbox = false;  // the inbox was over its bound and has been taken
  bool m_bStopping = false;
  Clock::time_point m_stopDeadline;
  Clock::time_point m_nextTick;
  std::atomic<std::size_t> m_nConnections{0};
};
