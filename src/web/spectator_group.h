#pragma once
// The spectators of a session: the browsers watching over WebSockets, one group of the
// relay hub on the thread that owns the web server. Each is greeted like a participant
// and then handed, in binary messages, every relayed burst numbered after its join, in
// the server's order. A text message now and then tells them all how many participants
// and spectators there are.
//
// Spectators only watch: anything one sends is a protocol error that closes it, and the
// relay never waits for them. A spectator whose unsent bytes pass its bound (the greeting
// plus what a participant may have waiting) cannot keep up and is cut off alone.

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "server/relay_target.h"

class CRelayHub;
class QWebSocket;

class CSpectatorGroup : public QObject, public CRelayTarget {
  Q_OBJECT

 public:
  // How often the counts are looked at, and sent when they changed.
  static constexpr int kCountsEveryMs = 1000;
  // Relayed bytes that may wait for the thread of the group before every spectator is
  // cut off (they would all be behind).
  static constexpr std::size_t kMaxInboxBytes = std::size_t{64} * 1024 * 1024;

  // Attached to hub until destroyed.
  explicit CSpectatorGroup(CRelayHub& hub);
  ~CSpectatorGroup() override;
  CSpectatorGroup(const CSpectatorGroup&) = delete;
  CSpectatorGroup& operator=(const CSpectatorGroup&) = delete;

  // A WebSocket that has just been opened: greeted, or closed when the server has
  // stopped. The group owns it from now on.
  void Add(QWebSocket* socket);
  // Every spectator is told the server is going and closed.
  void CloseAll();
  std::size_t Count() const { return m_spectators.size(); }

  bool PostBurst(CRelayTarget::Burst burst) override;
  void Wake() override;
  void Resume() override {}

 private:
  struct Spectator {
    QWebSocket* socket;
    std::uint64_t joinSeq;  // takes the bursts numbered above this
    qint64 bound;           // unsent bytes past which it is cut off
  };
  struct Pending {
    Block block;
    std::uint64_t seq;
  };

  void TakeInbox();
  void Send(Spectator& spectator, const QByteArray& bytes);
  void Remove(QWebSocket* socket);
  void Cut(QWebSocket* socket);
  void SendCounts(bool always);

  CRelayHub& m_hub;
  std::vector<Spectator> m_spectators;
  QTimer m_countsTimer;
  std::size_t m_nParticipantsSent = SIZE_MAX;
  std::size_t m_nSpectatorsSent = SIZE_MAX;

  std::mutex m_inboxMutex;  // guards the four below
  std::vector<Pending> m_inbox;
  std::size_t m_nInboxBytes = 0;
  bool m_bWakePending = false;
  bool m_bInboxOver = false;
};
