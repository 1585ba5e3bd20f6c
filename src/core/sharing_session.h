#pragma once
// This copy's side of the sharing, for one connection, and the one keeper of this copy's
// own records on it. It announces the wire extension first thing and keeps every record
// the copy sends in one queue:
//   - the server's greeting is a picture of a moment before it read any of them, so once
//     the greeting is whole they are laid back over it, once;
//   - a server that speaks the extension answers the announcement and then confirms the
//     records it applied; until confirmed, each record is laid back over whatever
//     arrives (which the server ordered before it), against the picture as the server
//     has confirmed it (the shadow), so the copy shows the server's order of things at
//     every step without a flicker;
//   - a server of the original records never answers: once its greeting has been laid
//     under them and the answer is overdue (the connection tells), the queue is let go
//     and the copy behaves as one that never announced.
// When the connection is lost (Suspend) the queue stays, and what the copy draws while
// away joins it. On the next connection (Resume) a server that gave this copy a token
// is asked to take it back: it says how many of the records unconfirmed at the cut it
// had applied, and the copy sends the rest and those made while away, in order. A server
// that does not know it, or one of the original records, gets what was made after the
// loss was noticed: what was in flight at the cut cannot be known there.
// The extension's other records fill the presence model. The session reaches the
// picture only through its host.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/presence_follower.h"
#include "model/cell.h"
#include "records/extension_reader.h"
#include "records/grid_applier.h"
#include "records/record_handler.h"

class CCellGrid;
class CPresence;
class CRowCellGrid;

class CSharingSession {
 public:
  // What the session needs of the copy whose picture it shares.
  class Host {
   public:
    virtual ~Host() = default;
    // The picture as this copy shows it; null before there is one.
    virtual CCellGrid* SharedGrid() = 0;
    // This copy's own records laid back over what arrived: stored and repainted, neither
    // marked, sent again nor made undo steps (each was recorded when it was made).
    virtual void PutBack(const std::vector<std::uint8_t>& records) = 0;
    // The whole picture was laid anew: every view repaints it.
    virtual void Rebuilt() = 0;
    // The participants, the chat or both changed.
    virtual void PresenceChanged(bool participants, bool chat) = 0;
    // A description from another copy: title, author, group, date, comments.
    virtual void DescriptionArrived(const std::vector<std::string>& fields) = 0;
    // The picture's look (EXT_LOOK), as the server has it.
    virtual void LookArrived(const CExtensionRecord& /*record*/) {}
    // Own records already kept, sent (again) as they are on the new connection.
    virtual void Resend(const std::vector<std::uint8_t>& records) = 0;
    // The server took this copy back after a loss: exactly (nothing of it is missing) or
    // as a newcomer (the last moment before the cut may be missing).
    virtual void Rejoined(bool exact) = 0;
    // Back on a server of another session (it was restarted) whose picture lacks what it
    // once confirmed to this copy: mine is this window's picture as it stood just before
    // the server's greeting replaced it, for the copy to offer.
    virtual void ServerOlder(std::shared_ptr<const CCellGrid> mine) = 0;
  };

  // The most own records kept; past it exactness is given up for this connection (a
  // server far behind) and nothing more is kept until the next one.
  static constexpr std::size_t kMaxPendingBytes = std::size_t{8} << 20;

  CSharingSession(Host& host, CPresence& presence);
  ~CSharingSession();
  CSharingSession(const CSharingSession&) = delete;
  CSharingSession& operator=(const CSharingSession&) = delete;

  // A connection starts: the announcement to send first. The server's greeting is
  // expected from here on.
  std::vector<std::uint8_t> Start(const std::string& alias);
  // The connection ended: back to the original records alone, nothing kept.
  void Stop();
  // The connection was lost, not ended: the queue stays for the next one, and what is
  // sent meanwhile joins it instead of going out.
  void Suspend();
  // A new connection after Suspend: what to send first (the resume, when the server gave
  // this copy a token, then the announcement). Own records are held until the server
  // has said what it kept.
  std::vector<std::uint8_t> Resume(const std::string& alias);
  // Own records go into the queue without going out: away, or back and not yet taken.
  bool Holding() const { return m_bHolding; }
  // The server answered the announcement: it speaks the extension.
  bool Speaking() const { return m_state == State::kSpeaking; }
  // The greeting has been laid under this copy's records and the server has not yet
  // answered, or not yet said what it kept of this copy's.
  bool AwaitingAnswer() const {
    return m_greeting == Greeting::kDone && m_bStarted && (m_state == State::kAwaiting || m_bHolding);
  }
  // The answer is overdue: a server of the original records. The queue goes (what was
  // held is sent first).
  void AnswerOverdue();
  int OwnId() const { return m_nOwnId; }

  // Records this copy sent.
  void Sent(const std::vector<std::uint8_t>& bytes);

  // What arrives, after the picture has it (the record applier calls these).
  void ArrivedSize(std::int32_t width, std::int32_t height);
  void ArrivedCellsBegin();
  // The cells of an arriving record, for the shadow.
  CRecordHandler& ArrivingCells() { return m_shadowApplier; }
  void ArrivedCellsEnd(const CellRect& rect);
  void ArrivedInsertRow(std::int32_t row);
  // A word the original records leave unassigned.
  void Word(std::uint32_t word);

  std::size_t PendingRecords() const { return m_pending.size(); }
  // Own records confirmed on this sharing in all, across its connections.
  std::int64_t ConfirmedRecords() const { return m_nConfirmedTotal; }
  std::size_t PendingBytes() const { return m_nPendingBytes; }
  // Bytes of own records laid back so far on this connection.
  std::uint64_t PutBackBytes() const { return m_nPutBack; }

 private:
  enum class State { kOff, kAwaiting, kSpeaking };
  // The greeting: a REC_SIZE, then the REC_CELLS of the whole picture (or, coming back,
  // EXT_CHANGED and the REC_CELLS it counts). A first record of any other shape means
  // none is coming.
  enum class Greeting { kAwaitingSize, kAwaitingCells, kDone };
  void GreetingEnded(bool whole);
  // The server sends only count bands of rows in place of the greeting: they go on the
  // shadow as it was before the cut.
  void Changed(std::int64_t count);
  void Handle(const CExtensionRecord& record);
  void Confirm(std::int64_t count);
  // The picture becomes the shadow with the unconfirmed records on top.
  void Rebuild();
  // From the first kept record on.
  void PutBackPending(std::size_t first = 0);
  void PutBack(const std::vector<std::uint8_t>& records);
  void Drop();
  void DropFront(std::size_t count);
  // The server has taken this copy back: applied of the records unconfirmed at the cut
  // were in its picture; exact is false when it did not know this copy, and then the
  // rest of those are dropped too. Everything still kept goes out, in order.
  void TakenBack(std::int64_t applied, bool exact);
  std::vector<std::uint8_t> Concatenated() const;
  static bool SameCells(const CCellGrid& a, const CCellGrid& b);

  Host& m_host;
  bool m_bStarted = false;
  State m_state = State::kOff;
  Greeting m_greeting = Greeting::kDone;
  // Something arrived after the greeting was laid under the queue and before the answer.
  bool m_bArrivedUnanswered = false;
  int m_nOwnId = 0;
  CExtensionReader m_reader;
  std::unique_ptr<CRowCellGrid> m_pShadow;
  CGridApplier m_shadowApplier;  // keeps the shadow as every record that arrives leaves it
  struct Pending {
    std::vector<std::uint8_t> bytes;
    bool insert;
  };
  std::deque<Pending> m_pending;
  std::size_t m_nPendingBytes = 0;
  int m_nPendingInserts = 0;
  bool m_bOverflowed = false;
  std::uint64_t m_nPutBack = 0;
  // What survives a lost connection: the sharing this copy belongs to and its token there
  // (0: none), the records confirmed in all, and how many of the queue's first records
  // were unconfirmed at the cut.
  std::int64_t m_nSession = 0;
  std::int64_t m_nToken = 0;
  std::int64_t m_nConfirmedTotal = 0;
  std::size_t m_nAtCut = 0;
  bool m_bHolding = false;
  bool m_bResuming = false;
  // On the way back: the picture the server had confirmed before the cut, and this
  // window's picture just before the greeting, to tell a server that lost work.
  // The shadow as the cut left it: what the server had sent and confirmed here, named to
  // it by digests so that it sends only the rows that differ (EXT_CHANGED), which are
  // then laid on it. Compared with the new greeting only when something was confirmed.
  std::unique_ptr<CRowCellGrid> m_pShadowBefore;
  bool m_bCheckOlder = false;
  std::shared_ptr<const CCellGrid> m_pWindowBefore;
  // Of a greeting of changed rows, how many REC_CELLS are still to come.
  std::int64_t m_nChangedLeft = 0;
  CPresenceFollower m_follower;
};
