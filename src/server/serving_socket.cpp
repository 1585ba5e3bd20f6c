#include "server/serving_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "records/extension_reader.h"
#include "records/extension_record.h"
#include "records/record_encoder.h"
#include "server/greeting.h"
#include "server/relay_hub.h"

CServingSocket::CServingSocket(int fd, CRelayHub& hub, CRelayTarget* group)
    : m_fd(fd),
      m_hub(hub),
      m_pGroup(group),
      m_framer(hub.BoundWidth(), hub.BoundHeight()),
      m_extension(hub, this),
      m_lastProgress(Clock::now()),
      m_lastHeard(m_lastProgress),
      m_lastSent(m_lastProgress) {}

CServingSocket::~CServingSocket() {
  if (m_bBacklogged) m_hub.SetBacklogged(false);
  if (m_bJoined) m_hub.Leave(m_pGroup, this);
  // Unread input would make the system reset the connection and drop what was sent last.
  std::uint8_t sink[4096];
  for (int i = 0; i < 64 && !m_bReadClosed && ::recv(m_fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  ::close(m_fd);
}

bool CServingSocket::Greet() { return Join(nullptr); }

bool CServingSocket::Join(const CExtensionRecord* resume) {
  CRelayHub::Ticket ticket;
  if (!m_hub.Join(m_pGroup, this, ticket, resume)) return false;
  m_bJoined = true;
  m_nJoinSeq = ticket.seq;
  if (ticket.changed)
    m_queue.Push(std::move(ticket.changed));
  else
    m_queue.PushPicture(std::move(ticket.greeting));
  return true;
}

void CServingSocket::HoldGreeting(Clock::time_point until) {
  m_bHeld = true;
  m_holdUntil = until;
}

void CServingSocket::Release(bool force) {
  if (!m_bHeld) return;
  // The first record, when it is one of the extension and whole.
  CExtensionReader reader;
  std::optional<CExtensionRecord> first;
  bool decided = force || m_held.size() >= kMaxHeldBytes;
  for (std::size_t at = 0; !decided && at + 4 <= m_held.size(); at += 4) {
    const std::uint32_t word = m_held[at] | (std::uint32_t{m_held[at + 1]} << 8) |
                               (std::uint32_t{m_held[at + 2]} << 16) | (std::uint32_t{m_held[at + 3]} << 24);
    if (!IsExtensionWord(word)) {
      decided = true;
      break;
    }
    const CExtensionReader::Status status = reader.Take(word);
    if (status == CExtensionReader::Status::kRecord) first = reader.Record();
    decided = status != CExtensionReader::Status::kPending;
  }
  if (!decided) return;
  m_bHeld = false;
  if (!Join(first ? &*first : nullptr)) {
    Finish(true);
    return;
  }
  std::vector<std::uint8_t> held = std::move(m_held);
  m_held.clear();
  m_held.shrink_to_fit();
  if (!held.empty()) Take(held.data(), held.size());
}

CServingSocket::Read CServingSocket::ReadOnce(std::uint8_t* buffer, std::size_t size) {
  ssize_t count;
  do {
    count = ::recv(m_fd, buffer, size, MSG_DONTWAIT);
  } while (count < 0 && errno == EINTR);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Read::kDrained;
  if (count <= 0) {
    // The participant closed its sending side (or the connection failed): what it sent
    // before still counts, a record cut off by the close is dropped, and it still gets
    // everything queued for it and REC_TERMINATE last. Without its own REC_TERMINATE
    // first, the connection was lost, not ended.
    m_bReadClosed = true;
    Finish(false, m_bTerminated ? CRelayHub::Departure::kLeft : CRelayHub::Departure::kLost);
    return Read::kClosed;
  }
  m_lastHeard = Clock::now();
  const Read more = static_cast<std::size_t>(count) == size || m_bHangup ? Read::kMore : Read::kDrained;
  // What arrives once the connection is ending is read only so that closing is clean.
  if (m_bEnding) return more;
  if (m_bHeld) {
    // Bounded: at kMaxHeldBytes it is released, whatever it holds.
    m_held.insert(m_held.end(), buffer, buffer + count);
    Release(false);
    return more;
  }
  Take(buffer, static_cast<std::size_t>(count));
  return more;
}

void CServingSocket::Take(const std::uint8_t* buffer, std::size_t count) {
  m_framer.SetBounds(m_hub.BoundWidth(), m_hub.BoundHeight());
  std::vector<std::uint8_t> whole;
  std::vector<std::uint8_t> words;
  std::size_t pos = 0;
  while (pos < count) {
    const CRecordFramer::Result result =
        m_framer.Feed(buffer + pos, count - pos, whole, &words);
    pos += result.consumed;
    if (!whole.empty() && m_extension.Announced() && !m_extension.Reader().IsBetweenRecords()) {
      // An original record in the middle of one of the extension.
      Refuse("a record of the extension was cut short by another record");
      return;
    }
    if (result.status == CRecordFramer::Status::kExtension) {
      // In its place among the records: what came before is relayed first, and an
      // announcement counts for the records after it.
      if (m_extension.Reader().IsBetweenRecords()) {
        m_hub.Relay(this, std::move(whole));
        whole.clear();
      }
      const bool taken = m_extension.Take(words, Clock::now());
      words.clear();
      if (!taken) {
        m_hub.Relay(this, std::move(whole));
        Refuse(m_extension.Error());
        return;
      }
    } else if (result.status == CRecordFramer::Status::kTerminated) {
      // A terminate ends the burst: what came before it goes out now.
      m_bTerminated = true;
      m_hub.Relay(this, std::move(whole));
      whole.clear();
    } else if (result.status == CRecordFramer::Status::kRejected) {
      // A protocol error of this participant: the whole records before it still go
      // out, nothing of the bad one does, and this participant is told to go.
      m_hub.Relay(this, std::move(whole));
      EndForError();
      return;
    }
  }
  m_hub.Relay(this, std::move(whole));
}

bool CServingSocket::Deliver(const CRelayTarget::Burst& burst) {
  if (m_bEnding || m_bHeld || burst.seq <= m_nJoinSeq) return false;
  using Kind = COutgoingQueue::Kind;
  // The picture taken holds every burst up to its own: it goes before the next one.
  const bool pictured = m_pPicture && burst.seq > m_nPictureSeq;
  if (pictured) SendPicture();
  if (burst.sender == this) {
    if (burst.cutSender) {
      // Lost as far as this connection goes; its member is back on another.
      Finish(true, CRelayHub::Departure::kLost);
      return true;
    }
    if (!burst.reply) return pictured;
    if (m_extension.Announced() && burst.seq == m_extension.AnswerSeq()) m_bAnswerQueued = true;
    const Kind kind = burst.extensionOnly ? Kind::kKept : burst.confirmed > 0 ? Kind::kConfirm : Kind::kRecords;
    return Queue(burst.reply, kind, burst.confirmed) || pictured;
  }
  if (!burst.block) return pictured;
  if (burst.extensionOnly && !m_extension.Answered(burst.seq)) return pictured;
  const Kind kind = !burst.extensionOnly ? Kind::kRecords : burst.passing ? Kind::kPassing : Kind::kKept;
  return Queue(burst.block, kind) || pictured;
}

bool CServingSocket::Queue(const Block& block, COutgoingQueue::Kind kind, std::int64_t confirms) {
  using Kind = COutgoingQueue::Kind;
  if (m_bBehind) {
    // The picture to come stands for the rest; the confirmations go with it.
    if (kind == Kind::kConfirm) m_nHeldConfirms += confirms;
    if (kind != Kind::kKept) return false;
  }
  m_queue.Push(block, kind, confirms);
  if (!m_bBehind && m_queue.BacklogBytes() > static_cast<std::size_t>(kMaxUnsentBytes)) FallBehind();
  Pace();
  if (m_bBehind && m_queue.KeptBytes() > static_cast<std::size_t>(kMaxUnsentBytes)) {
    // What the picture cannot stand for is more than it may have waiting: it cannot be
    // served, and may come back.
    Finish(true, CRelayHub::Departure::kLost);
  }
  return true;
}

void CServingSocket::Pace() {
  const std::size_t waiting = m_queue.BacklogBytes();
  // One that fell behind or is ending holds nobody back any more.
  const bool backlogged = !m_bBehind && !m_bEnding &&
                          waiting > static_cast<std::size_t>(m_bBacklogged ? kPaceBytes / 2 : kPaceBytes);
  if (backlogged == m_bBacklogged) return;
  m_bBacklogged = backlogged;
  // The stall clock starts when it holds records back, not at its last write long ago.
  if (backlogged) m_lastProgress = Clock::now();
  m_hub.SetBacklogged(backlogged);
}

void CServingSocket::FallBehind() {
  m_bBehind = true;
  m_nHeldConfirms += m_queue.DropBacklog();
  // The stall clock starts when it falls behind, not at its last write long ago, unless
  // it runs already.
  if (!m_bBacklogged) m_lastProgress = Clock::now();
  Pace();
}

bool CServingSocket::Doze(Clock::time_point now) {
  if (!m_bBacklogged || m_bBehind || m_bEnding || now - m_lastProgress < std::chrono::milliseconds(kAsleepMs))
    return false;
  // Not reading at all: it would hold the others back for nothing.
  FallBehind();
  return true;
}

void CServingSocket::TakePicture() {
  m_bWantsPicture = false;
  CRelayHub::Ticket ticket;
  if (!m_bBehind || m_bEnding || m_pPicture || !m_hub.Regreet(ticket, this)) return;
  m_pPicture = std::move(ticket.greeting);
  m_nPictureSeq = ticket.seq;
}

void CServingSocket::SendPicture() {
  if (!m_pPicture) return;
  if (m_bEnding) {
    m_pPicture.reset();
    return;
  }
  // Before the picture, which holds the records they count: after it, the copy would
  // lay them over what the others did after them.
  if (m_nHeldConfirms > 0) {
    std::vector<std::uint8_t> bytes;
    CExtensionRecord{EXT_CONFIRM, {m_nHeldConfirms}, {}}.AppendTo(bytes);
    m_queue.Push(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), COutgoingQueue::Kind::kConfirm,
                 m_nHeldConfirms);
  }
  // A copy of the original records may take a REC_SIZE for more than a size: it is sent
  // one only when the size is news to it.
  const bool sameSize = m_pPicture->Width() == m_queue.SentWidth() && m_pPicture->Height() == m_queue.SentHeight();
  m_queue.PushPicture(std::move(m_pPicture), !sameSize);
  m_pPicture.reset();
  m_nHeldConfirms = 0;
  m_bBehind = false;
}

void CServingSocket::Refuse(const std::string& why) {
  if (m_extension.Speaks()) {
    std::vector<std::uint8_t> bytes;
    CExtensionRecord{EXT_ERROR, {}, {why}}.AppendTo(bytes);
    m_queue.Push(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
  }
  EndForError();
}

void CServingSocket::EndForError() {
  m_bAwaitClose = !m_bEnding;
  Finish(false);
}

bool CServingSocket::Flush(Clock::time_point now) {
  std::size_t written = 0;
  const COutgoingQueue::Sent sent = m_queue.WriteTo(m_fd, written);
  if (written > 0) {
    m_lastProgress = now;
    m_lastSent = now;
  }
  if (sent == COutgoingQueue::Sent::kFailed) {
    m_queue.Clear();
    Finish(true, CRelayHub::Departure::kLost);
    return false;
  }
  if (m_bAwaitClose && !m_bCut && !m_bWriteShut && m_queue.Empty()) {
    // Everything, REC_TERMINATE last, is out: the participant reads to the end of it and
    // then closes its side, which lets this one close without a reset.
    ::shutdown(m_fd, SHUT_WR);
    m_bWriteShut = true;
  }
  Pace();
  // Behind, it is brought up to date once the system has taken what it still had; one
  // that takes nothing is not sent picture after picture.
  m_bWantsPicture = m_bBehind && !m_bEnding && !m_pPicture && (written > 0 || m_queue.Empty()) &&
                    m_queue.Bytes() <= static_cast<std::size_t>(kCatchUpBytes);
  return true;
}

void CServingSocket::Finish(bool cut, CRelayHub::Departure how) {
  if (cut) {
    m_queue.Clear();
    m_bCut = true;
  }
  if (m_bEnding) return;
  m_bEnding = true;
  m_bWantsPicture = false;
  Pace();
  if (m_bJoined) {
    m_bJoined = false;
    m_hub.Leave(m_pGroup, this, how);
  }
  m_lastProgress = Clock::now();
  if (cut) return;
  std::vector<std::uint8_t> bytes;
  CRecordEncoder::AppendTerminate(bytes);
  m_queue.Push(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

bool CServingSocket::Beat(Clock::time_point now, const CServerLiveness& liveness, bool readingPaused) {
  if (m_bHeld && !m_bEnding && now >= m_holdUntil) {
    Release(true);
    return true;
  }
  if (m_bEnding || !m_extension.Announced()) return false;
  if (!readingPaused && now - m_lastHeard >= std::chrono::milliseconds(liveness.silenceMs)) {
    Finish(true, CRelayHub::Departure::kLost);
    return true;
  }
  // With bytes still waiting, it is being sent something already.
  if (!m_bAnswerQueued || !m_queue.Empty() || now - m_lastSent < std::chrono::milliseconds(liveness.aliveEveryMs))
    return false;
  static const Block kAlive = [] {
    std::vector<std::uint8_t> bytes;
    CExtensionRecord{EXT_ALIVE, {}, {}}.AppendTo(bytes);
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  }();
  m_queue.Push(kAlive);
  return true;
}

bool CServingSocket::IsStalled(Clock::time_point now) const {
  if (!m_bBacklogged && !m_bBehind && !m_bEnding) return false;
  return now - m_lastProgress >= std::chrono::milliseconds(m_hub.Liveness().stallMs);
}
