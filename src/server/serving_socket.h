#pragma once
// One accepted connection of a server, on the event loop that serves it. It greets the
// newcomer from the shared greeting, collects what its participant sends into whole
// records and hands each burst of them to the relay hub, and writes what is relayed to
// it from its own queue, never waiting: what the system does not take waits in the
// queue until the loop says the connection is writable again.
//
// Back-pressure: while more than kMaxUnsentBytes wait for it (its greeting included) it
// is over its bound and the hub has every transport stop reading from senders; it is
// under again once half of that has gone out. Only when it is over and has taken nothing
// at all for kStallMs is it cut off: it gets nothing more, not even REC_TERMINATE.
//
// Liveness, for a copy that speaks the extension: it is sent EXT_ALIVE when it has been
// sent nothing for a while, and cut off when nothing has been heard from it for longer.
// A connection that fails, or is cut off, without its participant's REC_TERMINATE is
// lost rather than left: its member may come back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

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

  // Unsent bytes that make a connection over its bound.
  static constexpr std::int64_t kMaxUnsentBytes = std::int64_t{16} * 1024 * 1024;
  // How long a connection over its bound, or one that is ending, may take nothing.
  static constexpr int kStallMs = 10000;

  // fd: connected and non-blocking; owned from now on. group: the loop's, on hub.
  CServingSocket(int fd, CRelayHub& hub, CRelayTarget* group);
  ~CServingSocket();
  CServingSocket(const CServingSocket&) = delete;
  CServingSocket& operator=(const CServingSocket&) = delete;

  int Descriptor() const { return m_fd; }

  // Joins the relay and queues the greeting. False when the server has stopped.
  bool Greet();

  enum class Read { kMore, kDrained, kClosed };
  // One read into buffer (scratch space shared by the loop): whole records relayed, a
  // protocol error ends the connection. kClosed: the participant sent its last byte.
  Read ReadOnce(std::uint8_t* buffer, std::size_t size);

  // A relayed burst: queued unless it is this connection's own (then its reply is),
  // numbered before it joined, of the extension while it speaks none, or the connection
  // is ending. True when something was queued, or the connection was cut off.
  bool Deliver(const CRelayTarget::Burst& burst);
  // Writes what is queued; false when the connection is gone. Keeps the bound's state.
  bool Flush(Clock::time_point now);

  // No more relays and no more reading for the relay; REC_TERMINATE goes last unless cut
  // (then what is queued is dropped). how: what the others are told.
  void Finish(bool cut, CRelayHub::Departure how = CRelayHub::Departure::kLeft);
  // The loop's look at a connection now and then: a copy of the extension heard nothing
  // from for too long is cut off as lost, one sent nothing for a while is sent EXT_ALIVE.
  // While the hub pauses reading, silence counts for nothing. True when the loop must
  // flush it.
  bool Beat(Clock::time_point now, const CServerLiveness& liveness, bool readingPaused);
  bool IsEnding() const { return m_bEnding; }
  bool IsOverBound() const { return m_bOver; }
  // Ending with nothing left to send: it may close.
  bool IsDone() const { return m_bEnding && m_queue.Empty(); }
  // Over its bound, or ending, and nothing taken for kStallMs.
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
  void SetOver(bool over);
  // A protocol error of the participant: it is told why when it speaks the extension,
  // and goes.
  void Refuse(const std::string& why);

  int m_fd;
  CRelayHub& m_hub;
  CRelayTarget* m_pGroup;
  CRecordFramer m_framer;
  CExtensionPeer m_extension;
  COutgoingQueue m_queue;
  std::uint64_t m_nJoinSeq = 0;
  Clock::time_point m_lastProgress;
  Clock::time_point m_lastHeard;  // anything read
  Clock::time_point m_lastSent;   // anything written
  bool m_bAnswerQueued = false;   // the answer to its announcement: the extension may follow
  bool m_bTerminated = false;     // its REC_TERMINATE came: a close then is leaving
  bool m_bJoined = false;
  bool m_bEnding = false;
  bool m_bOver = false;
  bool m_bReadClosed = false;
};
