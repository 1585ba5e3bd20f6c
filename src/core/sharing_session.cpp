#include "core/sharing_session.h"

#include <algorithm>

#include "model/row_cell_grid.h"
#include "records/extension_record.h"
#include "records/record_decoder.h"
#include "records/record_table.h"
#include "records/row_digests.h"
#include "records/whole_records.h"

CSharingSession::CSharingSession(Host& host, CPresence& presence) : m_host(host), m_follower(presence) {}

CSharingSession::~CSharingSession() = default;

std::vector<std::uint8_t> CSharingSession::Start(const std::string& alias) {
  Stop();
  return Resume(alias);
}

std::vector<std::uint8_t> CSharingSession::Resume(const std::string& alias) {
  m_bStarted = true;
  m_state = State::kAwaiting;
  m_greeting = Greeting::kAwaitingSize;
  m_bArrivedUnanswered = false;
  m_nOwnId = 0;
  m_reader = CExtensionReader();
  m_bResuming = m_bHolding && m_nToken != 0;
  m_pShadowBefore.reset();
  m_pWindowBefore.reset();
  m_bCheckOlder = false;
  m_nChangedLeft = 0;
  std::int64_t width = 0, height = 0;
  std::string digests;
  if (m_bResuming && m_pShadow) {
    width = m_pShadow->width;
    height = m_pShadow->height;
    if (width > 0 && height > 0) digests = CRowDigests::ToText(CRowDigests::Of(*m_pShadow));
    m_bCheckOlder = m_nConfirmedTotal > 0;
    if (m_bCheckOlder) {
      if (const CCellGrid* grid = m_host.SharedGrid()) {
        std::unique_ptr<CCellGrid> mine = grid->CreateGrid(grid->width, grid->height);
        mine->CopyFrom(*grid);
        m_pWindowBefore = std::move(mine);
      }
    }
    m_pShadowBefore = std::move(m_pShadow);
  }
  // The greeting's REC_SIZE sizes it.
  m_pShadow = std::make_unique<CRowCellGrid>(0, 0);
  m_shadowApplier.SetGrid(m_pShadow.get());
  std::vector<std::uint8_t> first;
  if (m_bResuming)
    CExtensionRecord{EXT_RESUME, {m_nSession, m_nToken, m_nConfirmedTotal, width, height}, {digests}}.AppendTo(first);
  CExtensionRecord{EXT_HELLO, {kExtensionVersion, 0}, {alias}}.AppendTo(first);
  return first;
}

void CSharingSession::Drop() {
  m_pending.clear();
  m_nPendingBytes = 0;
  m_nPendingInserts = 0;
  m_nAtCut = 0;
}

void CSharingSession::DropFront(std::size_t count) {
  for (; count > 0 && !m_pending.empty(); --count) {
    m_nPendingBytes -= m_pending.front().bytes.size();
    m_nPendingInserts -= m_pending.front().insert ? 1 : 0;
    m_pending.pop_front();
    if (m_nAtCut > 0) --m_nAtCut;
  }
}

void CSharingSession::Stop() {
  const bool wasSpeaking = m_state == State::kSpeaking || m_bHolding;
  m_bStarted = false;
  m_state = State::kOff;
  m_greeting = Greeting::kDone;
  m_bArrivedUnanswered = false;
  m_nOwnId = 0;
  m_shadowApplier.SetGrid(nullptr);
  m_pShadow.reset();
  m_bOverflowed = false;
  m_nPutBack = 0;
  m_reader = CExtensionReader();
  Drop();
  m_nSession = m_nToken = m_nConfirmedTotal = 0;
  m_bHolding = m_bResuming = false;
  if (wasSpeaking) {
    // What was said stays in the window; who was there is no longer known.
    m_follower.Forget();
    m_host.PresenceChanged(true, false);
  }
}

void CSharingSession::Suspend() {
  if (!m_bStarted) return;
  if (!m_bHolding) {
    if (m_state != State::kSpeaking || m_nToken == 0 || m_bOverflowed) {
      // Nothing to name on the way back: only what is made from now on can be sent then.
      Drop();
      m_nToken = 0;
      m_bOverflowed = false;
    } else {
      m_nAtCut = m_pending.size();
    }
    m_bHolding = true;
  }
  m_state = State::kAwaiting;
  m_greeting = Greeting::kDone;
  m_bResuming = false;
  m_reader = CExtensionReader();
  m_follower.Forget();
  m_host.PresenceChanged(true, false);
}

void CSharingSession::AnswerOverdue() {
  if (!AwaitingAnswer()) return;
  // A server of the original records: what was held since a loss goes now, and nothing
  // is kept for confirmations that will never come.
  const bool held = m_bHolding;
  const std::vector<std::uint8_t> all = held ? Concatenated() : std::vector<std::uint8_t>();
  m_bHolding = m_bResuming = false;
  m_state = State::kOff;
  Drop();
  m_shadowApplier.SetGrid(nullptr);
  m_pShadow.reset();
  m_reader = CExtensionReader();
  m_nSession = m_nToken = m_nConfirmedTotal = 0;
  if (!all.empty()) m_host.Resend(all);
  if (held) m_host.Rejoined(false);
}

void CSharingSession::Sent(const std::vector<std::uint8_t>& bytes) {
  if ((m_state == State::kOff && !m_bHolding) || m_bOverflowed) return;
  if (m_nPendingBytes + bytes.size() > kMaxPendingBytes) {
    // Bounded like everything a connection holds: this copy shows what arrives as it
    // comes from now on, as one of the original records would.
    m_bOverflowed = true;
    Drop();
    return;
  }
  // One entry a record: confirmations count records.
  ForEachWholeRecord(bytes.data(), bytes.size(), [this](const CRecordLayout* layout, const std::uint8_t* record,
                                                        std::size_t length) {
    const bool insert = layout != nullptr && layout->tag == REC_INSERT_ROW;
    if (layout == nullptr || !(layout->cells || insert)) return;
    m_pending.push_back(Pending{std::vector<std::uint8_t>(record, record + length), insert});
    m_nPendingBytes += length;
    m_nPendingInserts += insert ? 1 : 0;
  });
}

void CSharingSession::ArrivedSize(std::int32_t width, std::int32_t height) {
  m_shadowApplier.OnSize(width, height);
  if (m_greeting == Greeting::kAwaitingSize) m_greeting = Greeting::kAwaitingCells;
}

void CSharingSession::ArrivedCellsBegin() {
  if (m_greeting == Greeting::kAwaitingSize) GreetingEnded(false);
}

void CSharingSession::ArrivedCellsEnd(const CellRect& rect) {
  m_shadowApplier.OnCellsEnd(rect);
  if (m_greeting == Greeting::kAwaitingCells) {
    if (m_nChangedLeft > 0 && --m_nChangedLeft > 0) return;
    // Before whatever the server relays after its greeting, which comes on top of it.
    GreetingEnded(true);
    return;
  }
  if (m_state == State::kAwaiting) m_bArrivedUnanswered = true;
  if (!(m_state == State::kSpeaking || m_bHolding) || m_pending.empty() || m_bOverflowed) return;
  if (m_nPendingInserts > 0) {
    Rebuild();
    return;
  }
  // Cells over cells: the unconfirmed ones that meet the new ones go back on top.
  for (const Pending& p : m_pending) {
    const CellRect own = CellsRect(p.bytes.data());
    if (own.left < rect.right && rect.left < own.right && own.top < rect.bottom && rect.top < own.bottom)
      PutBack(p.bytes);
  }
}

void CSharingSession::ArrivedInsertRow(std::int32_t row) {
  if (m_greeting != Greeting::kDone) GreetingEnded(false);
  m_shadowApplier.OnInsertRow(row);
  if (m_state == State::kAwaiting) m_bArrivedUnanswered = true;
  if ((m_state == State::kSpeaking || m_bHolding) && !m_pending.empty() && !m_bOverflowed) Rebuild();
}

void CSharingSession::Changed(std::int64_t count) {
  // Only in answer to this copy's own digests, before anything of a greeting.
  if (!m_bResuming || m_greeting != Greeting::kAwaitingSize || !m_pShadowBefore) return;
  m_pShadow = std::move(m_pShadowBefore);
  m_shadowApplier.SetGrid(m_pShadow.get());
  // The server knew this copy: it is no older than what it confirmed here.
  m_bCheckOlder = false;
  m_pWindowBefore.reset();
  m_nChangedLeft = std::max<std::int64_t>(count, 0);
  m_greeting = Greeting::kAwaitingCells;
  if (m_nChangedLeft == 0) GreetingEnded(true);
}

void CSharingSession::GreetingEnded(bool whole) {
  m_greeting = Greeting::kDone;
  // Without a greeting the picture holds what it held: nothing to lay under the queue,
  // and whatever comes is not in the server's order with it.
  m_bArrivedUnanswered = !whole;
  // Those unconfirmed at a cut may be in the greeting already: they wait for the server
  // to say.
  if (whole && !m_bOverflowed) PutBackPending(m_bResuming ? m_nAtCut : 0);
}

std::vector<std::uint8_t> CSharingSession::Concatenated() const {
  std::vector<std::uint8_t> all;
  all.reserve(m_nPendingBytes);
  for (const Pending& p : m_pending) all.insert(all.end(), p.bytes.begin(), p.bytes.end());
  return all;
}

void CSharingSession::PutBackPending(std::size_t first) {
  if (first >= m_pending.size()) return;
  std::vector<std::uint8_t> all;
  for (auto it = m_pending.begin() + static_cast<std::ptrdiff_t>(first); it != m_pending.end(); ++it)
    all.insert(all.end(), it->bytes.begin(), it->bytes.end());
  PutBack(all);
}

void CSharingSession::TakenBack(std::int64_t applied, bool exact) {
  const std::size_t cut = m_nAtCut;
  const std::size_t inPicture = static_cast<std::size_t>(std::clamp<std::int64_t>(applied, 0, static_cast<std::int64_t>(cut)));
  // Those the server applied are in its greeting; those it never had are sent again.
  DropFront(exact ? inPicture : cut);
  if (exact) m_nConfirmedTotal += static_cast<std::int64_t>(inPicture);
  m_nAtCut = 0;
  m_bHolding = false;
  m_bResuming = false;
  const std::vector<std::uint8_t> all = Concatenated();
  if (!all.empty()) m_host.Resend(all);
  if (!m_pending.empty() && !m_bOverflowed) Rebuild();
  m_host.Rejoined(exact);
}

void CSharingSession::PutBack(const std::vector<std::uint8_t>& records) {
  m_nPutBack += records.size();
  m_host.PutBack(records);
}

void CSharingSession::Rebuild() {
  CCellGrid* grid = m_host.SharedGrid();
  if (grid == nullptr || !m_pShadow) return;
  if (grid->width != m_pShadow->width || grid->height != m_pShadow->height) return;
  grid->CopyBlock(0, 0, *m_pShadow, 0, 0, grid->width, grid->height);
  PutBackPending();
  m_host.Rebuilt();
}

void CSharingSession::Confirm(std::int64_t count) {
  if (m_bOverflowed) return;
  // Confirmed records join the shadow in the server's order: after what arrived before.
  CRecordDecoder decoder(m_shadowApplier, CRecordDecoder::Role::kClient);
  for (; count > 0 && !m_pending.empty(); --count) {
    const Pending& p = m_pending.front();
    decoder.Feed(p.bytes.data(), p.bytes.size());
    m_nPendingBytes -= p.bytes.size();
    m_nPendingInserts -= p.insert ? 1 : 0;
    m_pending.pop_front();
    ++m_nConfirmedTotal;
  }
}

void CSharingSession::Word(std::uint32_t word) {
  if (m_state == State::kOff) return;
  // Take is given one word at a time, and only a completed record is handled.
  switch (m_reader.Take(word)) {
    case CExtensionReader::Status::kRecord:
      Handle(m_reader.Record());
      break;
    case CExtensionReader::Status::kError:
    case CExtensionReader::Status::kPending:
    case CExtensionReader::Status::kSkipped:
      // A server of the original records may relay anything: words that break the rules
      // are unassigned tags, as they are to such a copy.
      break;
  }
}

void CSharingSession::Handle(const CExtensionRecord& record) {
  if (record.kind == EXT_CHANGED) {
    Changed(record.Int(0));
    return;
  }
  if (m_state == State::kAwaiting) {
    // Another copy's announcement relayed by a server of the original records carries
    // id 0; only a server's answer names this copy.
    if (record.kind != EXT_HELLO || record.Int(1) < 1) return;
    m_state = State::kSpeaking;
    m_nOwnId = static_cast<int>(record.Int(1));
    m_follower.Answered(m_nOwnId);
    // Everything that arrived before the answer came before this copy's records, in the
    // server's order as here; when nothing did, the picture shows that order already.
    if (!m_bHolding && m_bArrivedUnanswered && !m_pending.empty() && !m_bOverflowed) Rebuild();
    // Back without a token to name: a newcomer, nothing to wait for.
    if (m_bHolding && !m_bResuming) TakenBack(0, false);
    m_host.PresenceChanged(true, false);
    return;
  }
  switch (record.kind) {
    case EXT_CONFIRM:
      Confirm(record.Int(0));
      break;
    case EXT_SESSION: {
      const bool same = record.Int(0) == m_nSession && record.Int(1) == m_nToken;
      if (m_bResuming && same) break;  // its EXT_RESUMED follows
      // Another session: the server was started again. What it shows now may lack what it
      // once confirmed here.
      const bool older = m_bResuming && m_bCheckOlder && m_pShadowBefore && m_pWindowBefore && m_pShadow &&
                         !SameCells(*m_pShadowBefore, *m_pShadow);
      m_nSession = record.Int(0);
      m_nToken = record.Int(1);
      m_nConfirmedTotal = 0;
      if (m_bHolding) TakenBack(0, false);
      m_pShadowBefore.reset();
      if (older) m_host.ServerOlder(std::move(m_pWindowBefore));
      m_pWindowBefore.reset();
      break;
    }
    case EXT_RESUMED:
      m_pShadowBefore.reset();
      m_pWindowBefore.reset();
      if (m_bResuming) TakenBack(record.Int(0), true);
      break;
    case EXT_DESCRIPTION:
      m_host.DescriptionArrived(record.texts);
      break;
    case EXT_LOOK:
      m_host.LookArrived(record);
      break;
    default: {
      const CPresenceFollower::Change change = m_follower.Take(record);
      if (change.participants || change.chat) m_host.PresenceChanged(change.participants, change.chat);
      break;
    }
  }
}

bool CSharingSession::SameCells(const CCellGrid& a, const CCellGrid& b) {
  if (a.width != b.width || a.height != b.height) return false;
  std::vector<cell> rowA(static_cast<std::size_t>(a.width)), rowB(static_cast<std::size_t>(a.width));
  for (int y = 0; y < a.height; ++y) {
    a.GetRow(0, y, rowA.data(), a.width);
    b.GetRow(0, y, rowB.data(), b.width);
    if (rowA != rowB) return false;
  }
  return true;
}

