#pragma once
// One direction of a relayed connection. What the source sends is read and held, each
// chunk until its delay has passed, and handed to the destination in the order it came.
// While the flow is stalled, or its destination is slow to take, it goes on holding, up
// to kMostHeld bytes; past that it stops reading, so the sender's TCP flow control pushes
// back. The source's close travels behind its last byte, like a byte of its own.
// Lives on the thread of its sockets.

#include <QByteArray>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

class QTcpSocket;

class CFaultFlow {
 public:
  static constexpr std::int64_t kMostHeld = 4 << 20;

  // nextDelayMs says how long the next chunk read is held.
  CFaultFlow(QTcpSocket* source, QTcpSocket* destination, std::function<int()> nextDelayMs);
  CFaultFlow(const CFaultFlow&) = delete;
  CFaultFlow& operator=(const CFaultFlow&) = delete;

  void Stall(bool on);
  // Nothing more is passed, the source's close included: what is held and whatever comes
  // later is read and thrown away. For good.
  void Drop();
  // After this many more bytes have been passed nothing more is, and onSpent runs once
  // (at once for 0 or less).
  void Limit(std::int64_t bytes, std::function<void()> onSpent);

  std::int64_t Passed() const { return m_nPassed; }
  std::int64_t Held() const { return m_nHeld; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Chunk {
    QByteArray bytes;
    Clock::time_point due;
    bool end = false;  // the source's close
  };

  void Pump();
  void Take();
  void Hold(QByteArray bytes, bool end);
  // True when it passed something, which may leave room to take more.
  bool Release();
  void Discard();

  QTcpSocket* m_pSource;
  QTcpSocket* m_pDestination;
  std::function<int()> m_nextDelayMs;
  std::deque<Chunk> m_held;
  std::int64_t m_nHeld = 0;
  std::int64_t m_nPassed = 0;
  bool m_bStalled = false;
  bool m_bDiscarding = false;
  bool m_bSourceEnded = false;
  bool m_bEndHeld = false;
  std::int64_t m_nLimit = -1;  // none
  std::function<void()> m_onSpent;
  // Wakes the flow when the first held chunk falls due; the context of its connections.
  QTimer m_due;
};
