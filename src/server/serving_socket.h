#pragma once
// One accepted connection of a server, on the event loop that serves it. It greets the
// newcomer from the shared greeting, collects what its participant sends into whole
// records and hands each burst of them to the relay hub, and writes what is relayed to
// it from its own queue, never waiting: what the system does not take waits in the
// queue until the loop says the connection is writable again.
//
// Pace: while more than kPaceBytes of relayed records wait for it, it holds the senders
// back along with others that do (see CRelayHub): the session goes at the pace of nearly
// all, never of one. One that takes nothing meanwhile falls behind (below) soon.
//
// Falling behind: once more than kMaxUnsentBytes of relayed records wait for it, the
// connection drops what it has not begun to send and takes no more relayed records; once
// the system has taken what it still had (down to kCatchUpBytes), it is sent the picture
// as it stands instead, and the relay from there, as a newcomer is. What the picture
// cannot stand for is kept, in its place: the extension's records for it (all but cursor
// moves), and, for its own records the server applied meanwhile, one EXT_CONFIRM of them
// all, just before the picture that holds them. A connection that holds records back,
// has fallen behind or is ending, and takes nothing for the liveness' stallMs is cut off,
// lost: it gets nothing more, not even REC_TERMINATE. So is one fallen behind whose
// records of the extension alone are more than it may have waiting.
//
// Liveness, for a copy that speaks the extension: it is sent EXT_ALIVE when it has been
// sent nothing for a while, and cut off when nothing has been heard from it for longer.
// A connection that fails, or is cut off, without its participant's REC_TERMINATE is
// lost rather than left: its member may come back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "records/record_framer.h"
#include "server/extension_peer.h"
#include "server/outgoing_queue.h"
#include "server/relay_hub.h"
#include "server/relay_target.h"

class CGreeting;

class CServingSocket {
 public:
  using Clock = std::chrono::steady_clock;
  using Block = COutgoingQueue::Block;

  // Relayed bytes waiting (pictures aside) past which a connection has fallen behind:
  // far more than kPaceBytes, so that one that reads on, if more slowly than most, does
  // not; what waits is shared with every other connection, so the server holds a
  // little over this however many wait.
  static constexpr std::int64_t kMaxUnsentBytes = std::int64_t{64} * 1024 * 1024;
  // One that fell behind is sent the picture once no more than this waits for it.
  static constexpr std::int64_t kCatchUpBytes = 256 * 1024;
  // Relayed bytes waiting past which a connection holds the senders back, with others
  // (see CRelayHub), until it is down to half of them.
  static constexpr std::int64_t kPaceBytes = std::int64_t{4} * 1024 * 1024;
  // One that holds records back and takes nothing for this long is asleep: it falls
  // behind at once.
  static constexpr int kAsleepMs = 1000;
  // The default of how long a connection that fell behind, or is ending, may take nothing.
  static constexpr int kStallMs = CServerLiveness::kStallMs;

  // fd: connected and non-blocking; owned from now on. group: the loop's, on hub.
  CServingSocket(int fd, CRelayHub& hub, CRelayTarget* group);
  ~CServingSocket();
  CServingSocket(const CServingSocket&) = delete;
  CServingSocket& operator=(const CServingSocket&) = delete;

  int Descriptor() const { return m_fd; }

  // Joins the relay and queues the greeting. False when the server has stopped.
  bool Greet();
  // Joins later, once its first records have come or until has passed (Beat), whichever
  // is first: a returning copy begins with an EXT_RESUME that names the picture it has,
  // and is then sent only the rows that differ. Nothing is sent to it meanwhile.
  void HoldGreeting(Clock::time_point until);
  bool IsHeld() const { return m_bHeld; }
  Clock::time_point HeldUntil() const { return m_holdUntil; }

  enum class Read { kMore, kDrained, kClosed };
  // One read into buffer (scratch space shared by the loop): whole records relayed, a
  // protocol error ends the connection. kClosed: the participant sent its last byte.
  Read ReadOnce(std::uint8_t* buffer, std::size_t size);

  // A relayed burst: queued unless it is this connection's own (then its reply is),
  // numbered before it joined, of the extension while it speaks none, or the connection
  // is ending. True when something was queued, or the connection was cut off.
  bool Deliver(const CRelayTarget::Burst& burst);
  // Writes what is queued; false when the connection is gone.
  bool Flush(Clock::time_point now);

  // Fallen behind and drained enough: the loop is to bring it up to date, in three steps.
  bool WantsPicture() const { return m_bWantsPicture; }
  // Takes the picture as it stands from the hub, with the number of the last burst it
  // holds: the bursts up to that one, which the loop has still to hand over, are only
  // looked through for what the picture does not stand for.
  void TakePicture();
  // Queues that picture, once the loop has handed over every burst it holds (Deliver
  // does it itself for the first burst after it).
  void SendPicture();

  // No more relays and no more reading for the relay; REC_TERMINATE goes last unless cut
  // (then what is queued is dropped). how: what the others are told.
  void Finish(bool cut, CRelayHub::Departure how = CRelayHub::Departure::kLeft);
  // The loop's look at a connection now and then: a copy of the extension heard nothing
  // from for too long is cut off as lost, one sent nothing for a while is sent EXT_ALIVE.
  // While the hub pauses reading, silence counts for nothing. True when the loop must
  // flush it.
  bool Beat(Clock::time_point now, const CServerLiveness& liveness, bool readingPaused);
  bool IsEnding() const { return m_bEnding; }
  // Fallen behind and not yet sent the picture.
  bool IsBehind() const { return m_bBehind; }
  // More than kPaceBytes of relayed records wait for it.
  bool IsBacklogged() const { return m_bBacklogged; }
  // The loop watches it: it may be stalled.
  bool IsWatched() const { return m_bBacklogged || m_bBehind || m_bEnding; }
  // Holding records back and asleep (kAsleepMs): falls behind. True when it did.
  bool Doze(Clock::time_point now);
  // Ending with nothing left to send: it may close. One ended for a protocol error (it
  // may be sending still) waits for the participant to close its side first: its own
  // sending side is shut once all has been written, and what it still sends is read and
  // dropped, since a connection closed with input unread is reset and the participant
  // might never read why it was ended. One that does not close is cut off after the
  // stall.
  bool IsDone() const { return m_bEnding && m_queue.Empty() && (!m_bAwaitClose || m_bCut || m_bReadClosed); }
  // Watched, and nothing taken for the liveness' stallMs since it came to be.
  bool IsStalled(Clock::time_point now) const;
  // Unsent bytes waiting here.
  std::size_t Unsent() const { return m_queue.Bytes(); }

  // The loop's bookkeeping: where it lists this connection.
  std::size_t m_nIndex = 0;
  bool m_bReadable = false;
  bool m_bDirty = false;
  bool m_bWatched = false;
  bool m_bClosed = false;
  // The peer's close has been reported: a short read no longer means the socket is
  // drained, since the end of its stream still waits behind the data and an edge-
  // triggered loop would not be told of it again.
  bool m_bHangup = false;

 private:
  // Joins the relay with the greeting, or (resume naming what it has) what differs.
  bool Join(const CExtensionRecord* resume);
  // The bytes of one read, after the greeting: whole records relayed, a protocol error
  // ends the connection.
  void Take(const std::uint8_t* bytes, std::size_t count);
  // Held: what was read so far is looked at. It joins once the first record is whole
  // (or is none of the extension), or when forced; then what was read is taken.
  void Release(bool force);
  // A protocol error of the participant: it is told why when it speaks the extension,
  // and goes.
  void Refuse(const std::string& why);
  // It goes for a protocol error: what it was sent reaches it before the connection closes.
  void EndForError();
  // block, of kind, for this connection; while it is behind, only what the picture does
  // not stand for. True when something was queued.
  bool Queue(const Block& block, COutgoingQueue::Kind kind, std::int64_t confirms = 0);
  void FallBehind();
  // Tells the hub whether this connection holds relayed records back (kPaceBytes).
  void Pace();

  int m_fd;
  CRelayHub& m_hub;
  CRelayTarget* m_pGroup;
  CRecordFramer m_framer;
  CExtensionPeer m_extension;
  COutgoingQueue m_queue;
  std::uint64_t m_nJoinSeq = 0;
  // Held back: its greeting waits, and what it sends meanwhile (bounded) waits with it.
  static constexpr std::size_t kMaxHeldBytes = 128 * 1024;
  bool m_bHeld = false;
  Clock::time_point m_holdUntil;
  std::vector<std::uint8_t> m_held;
  Clock::time_point m_lastProgress;
  Clock::time_point m_lastHeard;  // anything read
  Clock::time_point m_lastSent;   // anything written
  bool m_bAnswerQueued = false;   // the answer to its announcement: the extension may follow
  bool m_bTerminated = false;     // its REC_TERMINATE came: a close then is leaving
  bool m_bJoined = false;
  bool m_bEnding = false;
  bool m_bReadClosed = false;
  bool m_bCut = false;
  bool m_bAwaitClose = false;
  bool m_bWriteShut = false;
  // Behind: relayed records are not queued, and the confirmations of its own records
  // are summed here until the picture goes.
  bool m_bBehind = false;
  bool m_bWantsPicture = false;
  bool m_bBacklogged = false;
  std::int64_t m_nHeldConfirms = 0;
  // The picture taken and the hub's number of its moment, until it is queued.
  std::shared_ptr<const CGreeting> m_pPicture;
  std::uint64_t m_nPictureSeq = 0;
};
