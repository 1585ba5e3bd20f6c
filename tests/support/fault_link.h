#pragma once
// One connection the fault proxy relays: the accepted client's socket, its own connection
// to the target on 127.0.0.1, a flow each way and what is done to them. Lives on the
// thread of its sockets and is destroyed there.

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <random>

#include "support/fault_flow.h"

class CFaultLink {
 public:
  // How long the target may take to accept before the client is cut.
  static constexpr int kConnectTimeoutMs = 5000;
  // How long a cut at a byte count waits for those bytes to reach the target.
  static constexpr int kDrainTimeoutMs = 2000;

  // Takes the accepted client socket over. seed makes the delays' jitter repeatable.
  CFaultLink(QTcpSocket* client, quint16 targetPort, std::uint32_t seed);
  CFaultLink(const CFaultLink&) = delete;
  CFaultLink& operator=(const CFaultLink&) = delete;
  // Aborts whatever is still open.
  ~CFaultLink();

  void SetDelay(int ms, int jitterMs);
  void Stall(bool on);
  void DropSilently();
  void Cut();
  // Cuts once this many more bytes from the client have reached the target.
  void CutAfter(std::int64_t bytesFromClient);

  std::int64_t BytesFromClient() const { return m_up.Passed(); }
  std::int64_t BytesFromTarget() const { return m_down.Passed(); }
  std::int64_t BytesHeld() const { return m_up.Held() + m_down.Held(); }
  // Either end still connected.
  bool IsOpen() const;

 private:
  int NextDelayMs();
  // The target's kernel has taken, and been acknowledged for, all it was handed.
  bool TargetDrained() const;

  std::unique_ptr<QTcpSocket> m_pClient;
  std::unique_ptr<QTcpSocket> m_pTarget;
  int m_nDelayMs = 0;
  int m_nJitterMs = 0;
  std::minstd_rand m_random;
  bool m_bTargetReached = false;
  CFaultFlow m_up;    // client to target
  CFaultFlow m_down;  // target to client
  QTimer m_drain;
  QDeadlineTimer m_drainDeadline;
};
