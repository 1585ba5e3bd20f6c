#pragma once
// The shared session of a server: the relay list, the server's own copy of the picture,
// and the greeting. Transports attach their groups of connections (CRelayTarget) to it;
// their connections join, relay and leave through it.
//
// One lock orders relays against joins: a relayed burst is applied to the copy and
// posted to every group in one step, and a newcomer takes its greeting in the same step
// that numbers its join. A group hands a newcomer only the bursts numbered after its
// join, so every change reaches it exactly once, in its greeting or relayed after it,
// and the bursts of two senders reach every target whole and in one order. Nothing
// under the lock costs more than the burst itself: the greeting is shared, not built,
// and a post is one push per group.
//
// Coming back: a copy that speaks the extension is given the session's id and a token
// of its own (EXT_SESSION). When its connection is lost rather than ended, the others
// are told (EXT_LOST) and its member is kept for the resume window; a new connection
// that names the session and the token (EXT_RESUME before its EXT_HELLO) is that member
// again, and is told how many of its records the server had applied (EXT_RESUMED).
//
// A target that falls behind is never waited for: it drops what it has not begun to send
// and takes the picture as it stands instead (Regreet), as a newcomer would.
//
// Back-pressure is for the session as a whole: the transports stop reading from senders
// (Paused) while a group is over a bound of its own (its thread has more relayed bytes
// waiting for it than it may hold: SetOverBound), or while participants that read, if
// slowly, hold relayed records back (SetBacklogged): more than one, and more than a
// tenth of the session. The senders then go at the pace of nearly all, and one slow
// participant alone never holds them up. The groups are told to Resume when that is
// over.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

#include <string>

#include "model/picture_look.h"
#include "records/record_decoder.h"
#include "server/picture_bounds.h"
#include "server/relay_observer.h"
#include "server/recent_changes.h"
#include "server/relay_target.h"
#include "server/server_liveness.h"
#include "server/session_roster.h"
#include "server/shared_picture.h"
#include "server/token_bucket.h"

class CCellGrid;
class CGreeting;
struct CExtensionRecord;

class CRelayHub {
 public:
  using Block = CRelayTarget::Block;
  // Resizes, each of which sends every participant the whole picture: for the whole
  // session, a burst of this many, then this many a second.
  static constexpr double kResizeBurst = 3;
  static constexpr double kResizesPerSecond = 1;

  // The copy starts as a copy of source.
  explicit CRelayHub(const CCellGrid& source, CServerLiveness liveness = {});
  CRelayHub(const CRelayHub&) = delete;
  CRelayHub& operator=(const CRelayHub&) = delete;

  // The largest the picture has been: what a participant's records may still reach, its
  // own records written before a resize reached it included (the copy clips them).
  std::int32_t BoundWidth() const { return m_nBoundWidth.load(std::memory_order_acquire); }
  std::int32_t BoundHeight() const { return m_nBoundHeight.load(std::memory_order_acquire); }

  // A group takes bursts from now on; detached, none. Attached groups outlive the hub's
  // use of them: detach before destroying.
  void Attach(CRelayTarget* group);
  void Detach(CRelayTarget* group);

  struct Ticket {
    std::shared_ptr<const CGreeting> greeting;
    // In place of the greeting, for a returning copy that named the picture it has:
    // EXT_CHANGED and the REC_CELLS of the bands of rows that differ from it.
    Block changed;
    std::uint64_t seq = 0;  // the newcomer takes the bursts numbered above this
    // For a watcher: the EXT_LOOK of the picture at that moment, sent before the greeting,
    // and what a copy is welcomed with (who is there, the chat kept, the description).
    Block look;
    Block presence;
  };
  // peer, a member of group, joins: its greeting and the number of its join. False after
  // a stop. The copies that speak the extension are told of it once it is known what it
  // is (see CSessionRoster::Tell). resume, when the peer began with one, is its EXT_RESUME.
  bool Join(CRelayTarget* group, const void* peer, Ticket& ticket, const CExtensionRecord* resume = nullptr);
  // Whether a newcomer's greeting is worth holding back for its first records: a member
  // may be coming back (one is lost, or a copy that speaks the extension is there, whose
  // connection may have gone without the server knowing yet).
  bool HoldsGreetings() const;
  const CServerLiveness& Liveness() const { return m_liveness; }

  enum class Departure {
    kLeft,  // it ended the connection (REC_TERMINATE), or was sent away
    kLost,  // the connection failed, fell silent or took nothing: it may come back
  };
  // peer leaves (no more bursts are meant for it); the others are told.
  void Leave(CRelayTarget* group, const void* peer, Departure how = Departure::kLeft);
  // A watcher (a spectator, say) joins or leaves group as a member does, but takes no part:
  // it is in nobody's roster and nobody is told. It is posted the extension's bursts too.
  bool Watch(CRelayTarget* group, Ticket& ticket);
  void Unwatch(CRelayTarget* group);
  // A watcher or member that fell behind takes the picture as it stands again, and the
  // bursts numbered after the new ticket. peer, a member of the original records, may
  // have written over cells of it before it took it in: its records that meet the
  // picture in the next few seconds are corrected (see CRecentChanges). False after a
  // stop.
  bool Regreet(Ticket& ticket, const void* peer = nullptr);
  // The whole records of one burst from sender, a member of a group: applied to the copy
  // and posted to every group with members. A sender that speaks the extension is told
  // how many of its records were applied; one that does not is sent the server's cells
  // where its records met changes it may not have applied yet when it wrote (see
  // CRecentChanges). An empty burst costs nothing.
  void Relay(const void* sender, std::vector<std::uint8_t> records);
  // observer sees the copy now and every burst applied from now on; null: none. It
  // outlives the hub's use of it: set null before destroying it.
  void SetObserver(CRelayObserver* observer);

  // What a returning copy names before it announces itself (EXT_RESUME).
  struct Return {
    std::uint64_t session = 0;
    std::uint64_t token = 0;
    std::int64_t confirmed = 0;  // of its records, how many it saw confirmed on the session
  };
  // The wire extension. peer announced itself with alias: it is answered (its id, the
  // session and its token) and told who is there, the chat and the description; the
  // others are told of it. With back naming a member kept here, peer is that member
  // again (alias aside). Answers the number of the answer's burst.
  std::uint64_t Announce(const void* peer, const std::string& alias, const Return* back = nullptr);
  // Members lost longer than the resume window are forgotten, and newcomers silent for
  // the guest grace are taken as guests; the others are told.
  void Tidy();
  bool Speaks(const void* peer) const;
  // An EXT_CURSOR of peer, told to the others with its id.
  void Cursor(const void* peer, std::vector<std::int64_t> fields);
  // A chat line of peer, told to everybody (the sender too) and kept for newcomers.
  void Chat(const void* peer, const std::string& text);
  // A description from peer, told to the others and kept for newcomers.
  void Describe(const void* peer, std::vector<std::string> fields);
  // The last description a participant gave (title, author, group, date, comments), for
  // the file the server saves; empty while none has.
  std::vector<std::string> Description() const;
  // The picture's font and palette, set before serving from the picture served: every copy
  // that speaks the extension is told it when it announces itself, and every watcher
  // before its greeting.
  void SetLook(const CPictureLook& look);
  CPictureLook Look() const;
  // A new look from peer: the server's picture takes it, and the others (not the copies of
  // the original records) and the watchers are told.
  void ChangeLook(const void* peer, const CPictureLook& look);
  // A line of the server's own for every copy that speaks the extension (a save that
  // failed, say), in the chat with no alias; not kept for newcomers.
  void Notice(const std::string& text);
  // The largest size a resize may ask for; set before serving.
  void SetLargest(const CPictureBounds& largest);
  // The session's rate of resizes (kResizeBurst, then kResizesPerSecond); tests that
  // resize at will widen it.
  void SetResizeRate(double burst, double perSecond);
  CPictureBounds Largest() const;
  enum class Resized {
    kDone,
    kUnheld,   // a size past Largest(), or none
    kTooFast,  // the session's resizes are over their rate
  };
  // peer asks for a new size: the copy takes it, its cells kept from the top-left, and
  // every participant (of the original records too) is sent REC_SIZE and the whole
  // picture. Nothing changes unless kDone.
  Resized Resize(const void* peer, std::int64_t width, std::int64_t height);
  // Extension records for peer alone, in order with what else it is sent.
  void Reply(const void* peer, std::vector<std::uint8_t> records);
  // Later joins are refused.
  void StopAll();

  // Back-pressure, counted over every group and every participant of every transport.
  void SetOverBound(bool over);
  void SetBacklogged(bool backlogged);
  // Reading pauses while a group is over its bound, or while more than one participant,
  // and more than a tenth of them, hold records back.
  bool Paused() const {
    const std::size_t backlogged = m_nBacklogged.load(std::memory_order_acquire);
    return m_nOverBound.load(std::memory_order_acquire) > 0 ||
           (backlogged > 1 && 10 * backlogged > m_nMembers.load(std::memory_order_acquire));
  }

  // The copy as it stands, into grid (resized to it); answers the change count.
  std::uint64_t CopyPicture(CCellGrid& grid) const;
  // Counts every relayed burst applied to the copy.
  std::uint64_t ChangeCount() const;
  // Members of every group.
  std::size_t TargetCount() const { return m_nTargets.load(); }
  // Every burst posted to a group so far (a test sees a relay that reached nobody).
  std::uint64_t FlushesPosted() const { return m_nFlushes.load(); }

 private:
  const CServerLiveness m_liveness;
  std::int32_t m_nWidth;   // under the lock
  std::int32_t m_nHeight;
  std::atomic<std::int32_t> m_nBoundWidth;
  std::atomic<std::int32_t> m_nBoundHeight;
  mutable std::mutex m_mutex;  // guards everything down to m_bStopped
  std::vector<CRelayTarget*> m_groups;
  mutable CSharedPicture m_copy;  // its greeting is cached
  CRecordDecoder m_decoder;
  CRecentChanges m_recent;
  CSessionRoster m_roster;
  CPictureLook m_look;
  Block m_lookRecord;  // its EXT_LOOK
  // Connections whose member went over to another one, until they have left.
  std::unordered_set<const void*> m_moved;
  std::uint64_t m_nSeq = 0;  // numbers every post, the greetings' place among them
  std::uint64_t m_nChanges = 0;
  bool m_bStopped = false;
  CRelayObserver* m_pObserver = nullptr;
  CPictureBounds m_largest;
  CTokenBucket m_resizes{kResizeBurst, kResizesPerSecond};
  std::atomic<std::size_t> m_nTargets{0};
  std::atomic<std::uint64_t> m_nFlushes{0};
  std::atomic<int> m_nOverBound{0};
  std::atomic<std::size_t> m_nMembers{0};  // participants joined and not left (no watchers)
  std::atomic<std::size_t> m_nWatchers{0};  // counted up under the lock
  std::atomic<std::size_t> m_nBacklogged{0};

  // Tells the groups to read again unless reading is still paused.
  void ResumeUnlessPaused();

  // Under the lock: numbers and posts one burst to every group with members.
  void PostLocked(CRelayTarget::Burst burst, std::vector<CRelayTarget*>& toWake);
  void WakeAll(const std::vector<CRelayTarget*>& groups);
  // Under the lock: the look and the presence of a watcher's ticket.
  void FillWatcherLocked(Ticket& ticket);
  // Under the lock: logs what records (numbered seq) send the others, and appends to out
  // (when given) the correction their sender must be sent after them.
  void AppendCorrection(const void* sender, std::uint64_t seq, const std::vector<std::uint8_t>& records,
                        std::vector<std::uint8_t>* out);
  // Under the lock: peer names back. When it is a member come back, peer becomes it, a
  // connection it is still on is cut off, and others is told its guest id has gone;
  // answers how many of its records it did not see confirmed were applied. Nothing
  // for a newcomer.
  std::optional<std::int64_t> ComeBackLocked(const void* peer, const Return& back, std::vector<std::uint8_t>& others,
                                             std::vector<CRelayTarget*>& toWake);
  // Under the lock: forgets the members lost before the window; appends their EXT_LEAVE.
  void ForgetLostLocked(CSessionRoster::Clock::time_point now, std::vector<std::uint8_t>& out);
  // What a returning copy is sent in place of its greeting, when resume names a member
  // kept here and the picture as it stands at its size; null otherwise.
  Block ChangedLocked(const CExtensionRecord& resume);
  // Tells the others of peer when they have not been yet (its EXT_JOIN as it stands).
  void TellLocked(const void* peer, std::vector<CRelayTarget*>& toWake);
};
