#pragma once
// One document's connection to a server, both directions: the document's side of it
// (Connection()) sends the document's own changes as records and applies the records the
// server relays from the other participants to the document, through its core; this
// class carries the bytes. Lives on the UI thread; the document owns it and alone
// deletes it. It shows nothing itself: when the conversation ends it tells its owner why.
//
// A connection that is lost (the server went away without REC_TERMINATE, or a server
// that speaks the extension fell silent) is not ended: this object stays, the document
// goes on drawing, and it connects again by itself after 1, 2, 4 ... 30 s, taking up
// the same sharing where the server can.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "core/document_connection.h"
#include "core/presence.h"
#include "framework_socket/socket.h"

class CArchive;
class QObject;
class QTimer;
class CCellGrid;
class CDocumentCore;
class CSocketFile;

class CClientSocket : public CSocket, private CDocumentConnection::Wire {
 public:
  // Called when the server ends the conversation, with the text to show the user. The
  // owner deletes the connection in it; after it returns nothing of this object is used.
  using EndHandler = std::function<void(const std::string& message)>;
  // Called when the attempt Join started has ended: failure is empty once connected,
  // otherwise the text to show the user, and the owner deletes the connection in it.
  using JoinHandler = std::function<void(const std::string& failure)>;
  // Called when the connection was lost, at each second while it waits to connect
  // again, and when it is back: what State() answers changed.
  using StateHandler = std::function<void()>;

  // presence: the document's model of the others, which the connection fills (one of
  // its own when null); observer: told when it changes.
  CClientSocket(CDocumentCore* pDoc, EndHandler onEnded, JoinHandler onJoined = {}, CPresence* presence = nullptr,
                CDocumentConnection::Observer* observer = nullptr);
  // Sends REC_TERMINATE when Init has run, even if the peer is gone; never blocks.
  ~CClientSocket() override;

  // Starts joining the server at address (a dotted IPv4 address or a host name) and
  // port without waiting: a fresh socket, the connection started, and Init. What this
  // copy sends meanwhile goes out once connected. The join handler tells how it ended;
  // Join itself answers false only when no attempt could start (an empty address, a port
  // above 65535), with the text to show in failure.
  bool Join(const std::string& address, unsigned port, std::string& failure);
  // "address:port" of the server joined, as the user gave it.
  const std::string& ServerName() const { return m_strServerName; }
  // The alias announced when the conversation starts (Init).
  void SetAlias(std::string alias) { m_strAlias = std::move(alias); }
  // The document's side of the conversation.
  CDocumentConnection& Connection() { return m_connection; }
  const CDocumentConnection& Connection() const { return m_connection; }
  void SetStateHandler(StateHandler onState) { m_onState = std::move(onState); }

  // Where the conversation stands.
  enum class Phase { kJoining, kConnected, kLost, kReconnecting };
  Phase GetPhase() const { return m_phase; }
  // While lost: whole seconds until the next attempt (at least 1).
  int SecondsToRetry() const;
  // While lost: tries at once instead of waiting.
  void ReconnectNow();
  // The waits between attempts, in seconds: 1, 2, 4 ... at most this.
  static constexpr int kMaxRetrySeconds = 30;
  // A server that speaks the extension says something at least every few seconds; one
  // silent this long has gone.
  static constexpr int kSilenceMs = 10000;
  // How long this copy may send nothing to such a server before it says it is there.
  static constexpr int kAliveEveryMs = 3000;
  // Tests shorten the waits: the silence, and the unit of the back-off (1000 ms).
  void SetSilenceLimit(int ms) { m_nSilenceMs = ms; }
  void SetRetryUnit(int ms) { m_nRetryUnitMs = ms; }

  // The text shown when joining address:port ended with result (never kConnected).
  static std::string JoinFailureText(ConnectResult result, const std::string& address, unsigned port,
                                     const std::string& systemText = {});

  // How long a server that accepted the connection has to start its greeting; a server
  // silent that long is reported and left.
  static constexpr int kGreetingTimeoutMs = 10000;
  // Tests shorten the wait.
  void SetGreetingTimeout(int ms) { m_nGreetingTimeoutMs = ms; }
  // How long after its greeting a server has to answer the announcement; one that has
  // not is taken for a server of the original records, and this copy's records are no
  // longer kept for it.
  static constexpr int kAnswerGraceMs = 10000;
  void SetAnswerGrace(int ms) { m_nAnswerGraceMs = ms; }

  // Sets up the socket file and the two archives; called once, after Create. The
  // conversation starts: the announcement goes out and the server's greeting is
  // expected from here on.
  void Init();

  // The most this connection keeps waiting for the server to read. A send that would go
  // past it ends the conversation (on the next turn of the event loop) instead of
  // queueing more.
  static constexpr std::uint64_t kMaxUnsentBytes = std::uint64_t{64} * 1024 * 1024;

  // Whole records, exactly as they travel, flushed at once.
  void SendRecords(const std::vector<std::uint8_t>& bytes);
  // Bytes written but not yet taken by the system.
  std::uint64_t UnsentBytes() const;
  // One REC_CELLS with the cells of grid in the rectangle (normalised, right and bottom
  // exclusive), flushed at once; kept as this copy's own like every change it sends.
  void SendCells(CCellGrid* grid, int left, int top, int right, int bottom);
  // One REC_INSERT_ROW, flushed at once; kept as this copy's own.
  void SendInsertRow(int row);

  // Decoding goes in slices: after this many bytes, or once the records have cost this
  // much work (in cells: a resize costs the picture it makes), the rest waits for the next
  // turn of the event loop, so keys and repaints keep flowing whatever the server sends.
  static constexpr std::size_t kSliceBytes = 64 * 1024;
  static constexpr std::int64_t kSliceWork = 1024 * 1024;
  // What the socket reads ahead of the decoder; beyond it the server waits (TCP flow
  // control) instead of this end holding whatever it sends.
  static constexpr std::int64_t kReadAheadBytes = 256 * 1024;
  // The most received bytes that wait here to be decoded: the read-ahead, the archive's
  // buffer and the slice of it taken out for the decoder.
  static constexpr std::uint64_t kMaxHeldBytes = kReadAheadBytes + 2 * 4096;

  // Bytes received and not yet decoded.
  std::uint64_t HeldBytes() const;
  // Bytes the decoder has taken since the connection began.
  std::uint64_t DecodedBytes() const { return m_nDecoded; }

  // Decodes what has arrived, one slice a turn of the event loop; acts on every
  // complete field.
  void OnReceive(int errorCode) override;
  // The server went away without REC_TERMINATE: the document becomes alone again.
  void OnClose(int errorCode) override;
  // Joined, or the attempt failed: tells the join handler.
  void OnConnect(ConnectResult result) override;

  CDocumentCore* m_pDoc = nullptr;
  CSocketFile* m_pFile = nullptr;
  CArchive* m_pArchiveIn = nullptr;
  CArchive* m_pArchiveOut = nullptr;

 private:
  // Tells the owner, which deletes this connection; after it returns this object may
  // already be gone.
  void EndConversation(const std::string& message);
  // Decodes one slice of what has arrived and puts the rest off to the next turn; false
  // when the conversation ended (this object may then be gone).
  bool DrainArrived();
  void DrainLater();
  // Gives a server that has greeted but not answered the announcement its grace.
  void AwaitAnswer();
  // The connection is gone but the conversation is not: wait, then connect again.
  void Lost();
  void Reconnect();
  // Drops the socket file and archives of a connection that is gone.
  void DropStreams();
  // Deletes the archives, then the socket file (deleting the store archive flushes it).
  void DeleteStreams();
  // Once a second: liveness, and the countdown while lost.
  void Tick();
  void Notify();
  // CDocumentConnection::Wire
  void Send(const std::vector<std::uint8_t>& bytes) override { SendRecords(bytes); }

  EndHandler m_onEnded;
  JoinHandler m_onJoined;
  std::string m_strAddress;
  unsigned m_nPort = 0;
  std::string m_strServerName;
  std::string m_strAlias;
  int m_nGreetingTimeoutMs = kGreetingTimeoutMs;
  int m_nAnswerGraceMs = kAnswerGraceMs;
  bool m_bAnswerAwaited = false;
  int m_nSilenceMs = kSilenceMs;
  int m_nRetryUnitMs = 1000;
  StateHandler m_onState;
  Phase m_phase = Phase::kJoining;
  // Connections made so far (0 before the first Init), and the attempts since the last
  // one was lost.
  int m_nConnections = 0;
  int m_nAttempts = 0;
  // Timers belong to one connection: those of an earlier one find another number here.
  unsigned m_nGeneration = 0;
  std::int64_t m_nLastHeardMs = 0;
  std::int64_t m_nLastSentMs = 0;
  std::int64_t m_nRetryAtMs = 0;
  CPresence m_ownPresence;
  CDocumentConnection m_connection;
  // Context of work put off to a later turn of the event loop; deleting it with the
  // connection drops whatever is still pending.
  std::unique_ptr<QObject> m_pLater;
  // Once a second (or the tests' shorter limits): liveness and the countdown; a child of
  // m_pLater, and goes with it.
  QTimer* m_pTicker = nullptr;
  // The server stopped reading: nothing more is sent, the end is on its way.
  bool m_bStalled = false;
  // A slice is queued: arrivals wait for it rather than decode out of turn.
  bool m_bDrainQueued = false;
  // The server closed its end; the conversation ends once what came before is decoded.
  bool m_bPeerClosed = false;
  // Bytes taken from the archive that the decoder has not had yet.
  std::vector<std::uint8_t> m_held;
  std::size_t m_nHeldPos = 0;
  std::size_t m_nHeldEnd = 0;
  std::uint64_t m_nDecoded = 0;
};
