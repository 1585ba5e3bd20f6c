#include "core/sharing_session.h"

#include "core/presence.h"
#include "model/row_cell_grid.h"
#include "records/extension_record.h"
#include "records/record_decoder.h"
#include "records/record_table.h"
#include "records/whole_records.h"

CSharingSession::CSharingSession(Host& host, CPresence& presence) : m_host(host), m_presence(presence) {}

CSharingSession::~CSharingSession() = default;

std::vector<std::uint8_t> CSharingSession::Start(const std::string& alias) {
  Stop();
  m_state = State::kAwaiting;
  m_greeting = Greeting::kAwaitingSize;
  // The greeting's REC_SIZE sizes it.
  m_pShadow = std::make_unique<CRowCellGrid>(0, 0);
  m_shadowApplier.SetGrid(m_pShadow.get());
  std::vector<std::uint8_t> hello;
  CExtensionRecord{EXT_HELLO, {kExtensionVersion, 0}, {alias}}.AppendTo(hello);
  return hello;
}

void CSharingSession::Drop() {
  m_pending.clear();
  m_nPendingBytes = 0;
  m_nPendingInserts = 0;
}

void CSharingSession::Stop() {
  const bool wasSpeaking = m_state == State::kSpeaking;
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
  if (wasSpeaking) {
    m_presence.Clear();
    m_host.PresenceChanged(true, true);
  }
}

void CSharingSession::AnswerOverdue() {
  if (AwaitingAnswer()) Stop();
}

void CSharingSession::Sent(const std::vector<std::uint8_t>& bytes) {
  if (m_state == State::kOff || m_bOverflowed) return;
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
    // Before whatever the server relays after its greeting, which comes on top of it.
    GreetingEnded(true);
    return;
  }
  if (m_state == State::kAwaiting) m_bArrivedUnanswered = true;
  if (m_state != State::kSpeaking || m_pending.empty() || m_bOverflowed) return;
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
  if (m_state == State::kSpeaking && !m_pending.empty() && !m_bOverflowed) Rebuild();
}

void CSharingSession::GreetingEnded(bool whole) {
  m_greeting = Greeting::kDone;
  // Without a greeting the picture holds what it held: nothing to lay under the queue,
  // and whatever comes is not in the server's order with it.
  m_bArrivedUnanswered = !whole;
  if (whole && !m_bOverflowed) PutBackPending();
}

void CSharingSession::PutBackPending() {
  if (m_pending.empty()) return;
  std::vector<std::uint8_t> all;
  all.reserve(m_nPendingBytes);
  for (const Pending& p : m_pending) all.insert(all.end(), p.bytes.begin(), p.bytes.end());
  PutBack(all);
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
  }
}

void CSharingSession::Word(std::uint32_t word) {
  if (m_state == State::kOff) return;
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
  if (m_state == State::kAwaiting) {
    // Another copy's announcement relayed by a server of the original records carries
    // id 0; only a server's answer names this copy.
    if (record.kind != EXT_HELLO || record.Int(1) < 1) return;
    m_state = State::kSpeaking;
    m_nOwnId = static_cast<int>(record.Int(1));
    m_presence.Clear();
    // Everything that arrived before the answer came before this copy's records, in the
    // server's order as here; when nothing did, the picture shows that order already.
    if (m_bArrivedUnanswered && !m_pending.empty() && !m_bOverflowed) Rebuild();
    m_host.PresenceChanged(true, true);
    return;
  }
  CPresence& presence = m_presence;
  switch (record.kind) {
    case EXT_CONFIRM:
      Confirm(record.Int(0));
      break;
    case EXT_JOIN: {
      CPresence::Participant p;
      p.id = static_cast<int>(record.Int(0));
      p.colour = static_cast<int>(record.Int(1) & 15);
      p.guest = record.Int(2) != 0;
      p.alias = record.Text(0);
      const bool known = presence.Find(p.id) != nullptr;
      if (p.id == m_nOwnId) break;
      presence.Join(p);
      if (!known) presence.AddChat(CPresence::ChatLine{p.alias, 0, (p.guest ? std::string("a guest") : p.alias) + " joined", true});
      m_host.PresenceChanged(true, !known);
      break;
    }
    case EXT_LEAVE:
      if (const CPresence::Participant* p = presence.Find(static_cast<int>(record.Int(0)))) {
        const std::string who = p->guest ? std::string("a guest") : p->alias;
        presence.Leave(p->id);
        presence.AddChat(CPresence::ChatLine{who, 0, who + " left", true});
        m_host.PresenceChanged(true, true);
      }
      break;
    case EXT_CURSOR:
      if (const CPresence::Participant* known = presence.Find(static_cast<int>(record.Int(0)))) {
        CPresence::Participant p = *known;
        p.col = static_cast<int>(record.Int(1));
        p.row = static_cast<int>(record.Int(2));
        p.selection = CellRect{static_cast<std::int32_t>(record.Int(3)), static_cast<std::int32_t>(record.Int(4)),
                               static_cast<std::int32_t>(record.Int(5)), static_cast<std::int32_t>(record.Int(6))};
        p.idle = record.Int(7) != 0;
        presence.Update(p);
        m_host.PresenceChanged(true, false);
      }
      break;
    case EXT_CHAT:
      presence.AddChat(CPresence::ChatLine{record.Text(0), record.Int(1), record.Text(1), false});
      m_host.PresenceChanged(false, true);
      break;
    case EXT_REFUSED:
    case EXT_ERROR:
      presence.AddChat(CPresence::ChatLine{"", 0, record.Text(0), true});
      m_host.PresenceChanged(false, true);
      break;
    case EXT_DESCRIPTION:
      m_host.DescriptionArrived(record.texts);
      break;
    default:
      break;
  }
}
