#pragma once
// The spectators of a session: the browsers watching over WebSockets, one group of the
// relay hub on the thread that owns the web server. Each is greeted like a participant
// (the picture's look first, then who is there, the chat kept and the description, then
// its cells) and then handed, in binary messages, every relayed burst numbered after its
// join, in the server's order, with the picture's look and the participants' comings,
// goings, cursors and chat in their places among them. Those, and now and then how many
// participants and spectators there are, come as text messages (CWebContent's and
// CPresenceJson's JSON), each encoded once for every spectator it goes to.
//
// Spectators only watch: anything one sends is a protocol error that closes it, and the
// relay never waits for them. A spectator that falls behind (its unsent bytes would pass
// its bound, the greeting plus kBehindBytes, or bursts the group's thread could not take
// in time) is sent nothing more until its socket drains, and is
// then sent the picture as it stands, a greeting again, and the relay from there: what
// the page would get by reconnecting, without the gap. Only one that takes nothing for
// as long as a stalled participant is allowed is cut off, alone.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "server/relay_hub.h"
#include "server/relay_target.h"

class CGreeting;
class CRelayHub;
class QWebSocket;

class CSpectatorGroup : public QObject, public CRelayTarget {
  Q_OBJECT

 public:
  // How often the counts are looked at, and sent when they changed.
  static constexpr int kCountsEveryMs = 1000;
  // Unsent bytes a spectator may have past its greeting before it has fallen behind. A
  // spectator catches up by the picture, not by the bursts it missed, so it needs far less
  // than a participant: each costs a copy of what waits for it.
  static constexpr std::int64_t kBehindBytes = 1024 * 1024;
  // Relayed bytes that may wait for the thread of the group; past them every spectator
  // has fallen behind (a batch this large would put each one past its bound anyway).
  static constexpr std::size_t kMaxInboxBytes = static_cast<std::size_t>(kBehindBytes);
  // A spectator that fell behind is brought up to date once no more than this waits for it.
  static constexpr std::int64_t kCatchUpBytes = 256 * 1024;

  // Attached to hub until destroyed. maxInboxBytes: see kMaxInboxBytes.
  explicit CSpectatorGroup(CRelayHub& hub, std::size_t maxInboxBytes = kMaxInboxBytes);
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
  using Clock = std::chrono::steady_clock;
  struct Spectator {
    QWebSocket* socket;
    std::uint64_t joinSeq;  // takes the bursts numbered above this
    qint64 bound;           // unsent bytes past which it has fallen behind
    bool behind = false;    // waits for its socket to drain, then for the picture again
    Clock::time_point lastProgress{};
  };
  struct Pending {
    Block block;
    std::uint64_t seq;
    bool extension;  // records of the wire extension, sent as text
  };
  // The messages of the bursts numbered above seq, in order: binary runs of records, and
  // the extension's records as text (a look alone, the others a run at a time).
  // A text message is held as the text its sockets take, shared by every spectator.
  struct Message {
    QByteArray bytes;  // a binary message's
    QString text;      // a text message's (never empty)
    bool IsText() const { return !text.isEmpty(); }
  };
  static std::vector<Message> MessagesAfter(const std::vector<Pending>& bursts, std::uint64_t seq);

  Spectator* Find(QWebSocket* socket);
  void TakeInbox();
  void Send(Spectator& spectator, const QByteArray& bytes);
  void Send(Spectator& spectator, const std::vector<Message>& messages);
  // The picture's look, the presence and then its cells, as the ticket holds them; the
  // spectator's bound counts them all.
  void SendGreeting(Spectator& spectator, const CRelayHub::Ticket& ticket);
  void FallBehind(Spectator& spectator);
  // Greets a spectator that fell behind once its socket has drained enough.
  void CatchUp(Spectator& spectator);
  void OnWritten(QWebSocket* socket);
  const QByteArray& GreetingBytes(const std::shared_ptr<const CGreeting>& greeting);
  void Remove(QWebSocket* socket);
  void Cut(QWebSocket* socket);
  void SendCounts(bool always);
  void CutStalled();

  CRelayHub& m_hub;
  const std::size_t m_nMaxInboxBytes;
  std::vector<Spectator> m_spectators;
  QTimer m_countsTimer;
  std::size_t m_nParticipantsSent = SIZE_MAX;
  std::size_t m_nSpectatorsSent = SIZE_MAX;
  // The last greeting sent, encoded once for everyone it is sent to.
  std::shared_ptr<const CGreeting> m_pGreeting;
  QByteArray m_greetingBytes;

  std::mutex m_inboxMutex;  // guards the four below
  std::vector<Pending> m_inbox;
  std::size_t m_nInboxBytes = 0;
  bool m_bWakePending = false;
  bool m_bInboxOver = false;
};
