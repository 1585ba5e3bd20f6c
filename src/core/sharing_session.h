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
// The extension's other records fill the presence model. The session reaches the
// picture only through its host.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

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
  // The server answered the announcement: it speaks the extension.
  bool Speaking() const { return m_state == State::kSpeaking; }
  // The greeting has been laid under this copy's records and no answer has come yet.
  bool AwaitingAnswer() const { return m_state == State::kAwaiting && m_greeting == Greeting::kDone; }
  // The answer is overdue: a server of the original records. The queue goes.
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
  std::size_t PendingBytes() const { return m_nPendingBytes; }
  // Bytes of own records laid back so far on this connection.
  std::uint64_t PutBackBytes() const { return m_nPutBack; }

 private:
  enum class State { kOff, kAwaiting, kSpeaking };
  // The greeting: a REC_SIZE, then the REC_CELLS of the whole picture. A first record of
  // any other shape means none is coming.
  enum class Greeting { kAwaitingSize, kAwaitingCells, kDone };
  void GreetingEnded(bool whole);
  void Handle(const CExtensionRecord& record);
  void Confirm(std::int64_t count);
  // The picture becomes the shadow with the unconfirmed records on top.
  void Rebuild();
  void PutBackPending();
  void PutBack(const std::vector<std::uint8_t>& records);
  void Drop();

  Host& m_host;
  CPresence& m_presence;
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
};
