/*
 * Keeps one shared picture among many connections: each change is decoded into the hub's own copy,
 * numbered and pushed to the attached groups. Most entry points have the same shape: under m_mutex
 * they update the copy or the roster and build immutable blocks, PostLocked hands these to the
 * groups and collects those that asked to be woken, and WakeAll runs once the lock is released.
 * Joins and relays share that lock and the counter m_nSeq, which ties a newcomer's greeting to the
 * first burst it still needs. The pause counters are atomics read without the lock.
 */
#include "server/relay_hub.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "model/cell_grid.h"
#include "records/extension_record.h"
#include "records/look_record.h"
#include "records/row_digests.h"
#include "records/record_encoder.h"
#include "records/records.h"
#include "records/whole_records.h"
#include "server/greeting.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each relayed record of whole (REC_CELLS and REC_INSERT_ROW, as the framer passes them)
// with what it covers (an inserted row: its row, as top).
template <class Fn>
void ForEachRecord(const Bytes& whole, Fn&& fn) {
  // A record the walk reports without a layout is passed over, and so is a tag that is neither
  // cells nor an inserted row. For an inserted row only top of the rectangle means something; the
  // zeros elsewhere must be widened by the caller before it is used as an area.
  ForEachWholeRecord(whole.data(), whole.size(), [&](const CRecordLayout* layout, const std::uint8_t* record,
                                                     std::size_t) {
    if (layout == nullptr) return;
    if (layout->cells) fn(CellsRect(record), false);
    else if (layout->tag == REC_INSERT_ROW) fn(CellRect{0, RecordInt(record + kTagBytes), 0, 0}, true);
  });
}

CRelayTarget::Block MakeBlock(Bytes bytes) {
  // Nothing to send is a null block, not an empty one: PostLocked tests the reply as a pointer to
  // tell whether anyone is owed an answer.
  if (bytes.empty()) return nullptr;
  return std::make_shared<const Bytes>(std::move(bytes));
}

}  // namespace

CRelayHub::CRelayHub(const CCellGrid& source, CServerLiveness liveness)
    : m_liveness(liveness),
      m_nWidth(source.width),
      m_nHeight(source.height),
      m_nBoundWidth(source.width),
      m_nBoundHeight(source.height),
      m_copy(source),
      m_decoder(m_copy, CRecordDecoder::Role::kServer),
      m_recent(source.width, source.height) {
  // Announce reads through m_lookRecord without a test, so it has to be set before the first peer
  // arrives.
  SetLook(CPictureLook::Standard());
}

void CRelayHub::SetLook(const CPictureLook& look) {
  // The record is encoded before the lock is taken; only the swap of the look and its block needs
  // it, so both change together for whoever reads them.
  Bytes record;
  LookRecord(look).AppendTo(record);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_look = look;
  m_lookRecord = MakeBlock(std::move(record));
}

CPictureLook CRelayHub::Look() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_look;
}

void CRelayHub::ChangeLook(const void* peer, const CPictureLook& look) {
  Bytes record;
  LookRecord(look).AppendTo(record);
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_look = look;
    m_lookRecord = MakeBlock(std::move(record));
    PostLocked(CRelayTarget::Burst{m_lookRecord, peer, 0, nullptr, true}, toWake);
  }
  WakeAll(toWake);
}

void CRelayHub::Attach(CRelayTarget* group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Duplicates are not looked for: a group attached twice would be posted each burst twice.
  m_groups.push_back(group);
}

void CRelayHub::Detach(CRelayTarget* group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
}

// A burst dropped by the test below takes no number. It must be marked extensionOnly, carry no
// reply and cut nobody off, so a relayed change always gets m_nSeq + 1, which Relay and Resize
// count on when they log it beforehand.
void CRelayHub::PostLocked(CRelayTarget::Burst burst, std::vector<CRelayTarget*>& toWake) {
  // A join or a leave among copies that speak only the original records, with nobody
  // watching: nobody to tell, and no loop is woken for it however many are connected.
  if (burst.extensionOnly && !burst.reply && !burst.cutSender && m_roster.Speakers() == 0 &&
      m_nWatchers.load(std::memory_order_relaxed) == 0)
    return;
  burst.seq = ++m_nSeq;
  for (CRelayTarget* group : m_groups) {
    // Join and Watch raise this count under the lock held here, so a group whose first member has
    // just taken its greeting is not mistaken for an empty one.
    if (group->m_nMembers.load(std::memory_order_relaxed) == 0) continue;
    if (!burst.extensionOnly) ++m_nFlushes;
    if (group->PostBurst(burst)) toWake.push_back(group);
  }
}

void CRelayHub::WakeAll(const std::vector<CRelayTarget*>& groups) {
  for (CRelayTarget* group : groups) group->Wake();
}

bool CRelayHub::HoldsGreetings() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_roster.Lost() > 0 || m_roster.Speakers() > 0;
}

CRelayHub::Block CRelayHub::ChangedLocked(const CExtensionRecord& resume) {
  if (resume.kind != EXT_RESUME || static_cast<std::uint64_t>(resume.Int(0)) != m_roster.Session() ||
      !m_roster.Keeps(static_cast<std::uint64_t>(resume.Int(1))))
    return nullptr;
  // A copy of another size has nothing to lay the rows on: it gets the whole picture.
  if (resume.Int(3) != m_nWidth || resume.Int(4) != m_nHeight || m_nHeight <= 0) return nullptr;
  // The digests must be as many as this height has bands; without a full set nothing can be
  // compared, and the null answer makes Join fall back to the greeting.
  const std::optional<std::vector<std::uint64_t>> digests = CRowDigests::FromText(resume.Text(0), CRowDigests::Bands(m_nHeight));
  if (!digests) return nullptr;
  const int rows = CRowDigests::RowsPerBand(m_nHeight);
  Bytes cells;
  std::int64_t count = 0;
  for (std::size_t band = 0; band < digests->size(); ++band) {
    const std::int32_t top = static_cast<std::int32_t>(band) * rows;
    // The last band may be short. With 16 rows a band and a height of 100, band 6 starts at row 96
    // and ends at min(112, 100) = 100.
    const std::int32_t bottom = std::min(top + rows, m_nHeight);
    if (m_copy.RowsDigest(top, bottom) == (*digests)[band]) continue;
    m_copy.AppendCells(cells, CellRect{0, top, m_nWidth, bottom});
    ++count;
  }
  // The cells were gathered apart because EXT_CHANGED goes first and carries the number of bands
  // that differ. With none differing the block still holds that record with a count of 0, so it is
  // not null and Join sends no greeting.
  Bytes changed;
  CExtensionRecord{EXT_CHANGED, {count}, {}}.AppendTo(changed);
  changed.insert(changed.end(), cells.begin(), cells.end());
  return MakeBlock(std::move(changed));
}

bool CRelayHub::Join(CRelayTarget* group, const void* peer, Ticket& ticket, const CExtensionRecord* resume) {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStopped) return false;
    if (resume != nullptr) ticket.changed = ChangedLocked(*resume);
    if (!ticket.changed) ticket.greeting = m_copy.Greeting();
    // If the last burst was number 41, the greeting already holds it and the newcomer takes 42
    // onwards. The roster gets the same number, which later limits corrections to what was sent
    // after the join.
    ticket.seq = m_nSeq;
    m_roster.Add(peer, m_nSeq);
    ++group->m_nMembers;
    ++m_nTargets;
    ++m_nMembers;
  }
  WakeAll(toWake);
  // One more participant may make those holding records back a minority.
  if (m_nBacklogged.load(std::memory_order_acquire) > 0) ResumeUnlessPaused();
  return true;
}

// A watcher counts in the group and in m_nTargets, so bursts reach it, but not in the hub's
// m_nMembers: Paused takes its tenth of the participants alone.
bool CRelayHub::Watch(CRelayTarget* group, Ticket& ticket) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bStopped) return false;
  ticket.greeting = m_copy.Greeting();
  ticket.seq = m_nSeq;
  FillWatcherLocked(ticket);
  ++group->m_nMembers;
  ++m_nTargets;
  ++m_nWatchers;
  return true;
}

void CRelayHub::FillWatcherLocked(Ticket& ticket) {
  ticket.look = m_lookRecord;
  Bytes presence;
  m_roster.AppendWelcome(presence, nullptr);
  // Null when there is nothing to welcome the watcher with.
  ticket.presence = MakeBlock(std::move(presence));
}

bool CRelayHub::Regreet(Ticket& ticket, const void* peer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bStopped) return false;
  ticket.greeting = m_copy.Greeting();
  ticket.seq = m_nSeq;
  // A null peer stands for a watcher, which needs the look and the presence again. A member that
  // speaks the extension gets no log entry, since Relay never corrects one.
  if (peer == nullptr) FillWatcherLocked(ticket);
  if (peer != nullptr && m_roster.IdOf(peer) != 0 && !m_roster.Speaks(peer))
    m_recent.AddCells(CRecentChanges::Clock::now(), m_nSeq, CellRect{0, 0, m_nWidth, m_nHeight}, nullptr, peer);
  return true;
}

// Takes no lock, the counts being atomic. Each call must match one successful Watch, or the
// unsigned counts wrap around.
void CRelayHub::Unwatch(CRelayTarget* group) {
  --group->m_nMembers;
  --m_nTargets;
  --m_nWatchers;
}

void CRelayHub::Leave(CRelayTarget* group, const void* peer, Departure how) {
  --group->m_nMembers;
  --m_nTargets;
  --m_nMembers;
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes told;
    // Read before the roster lets go of the peer, so that the records below can still name it.
    const int id = m_roster.IdOf(peer);
    int forgotten = 0;
    // Erasing also ends the mark that ComeBackLocked set. Peers are known by address, and a later
    // connection given the same address would otherwise have its records ignored by Relay.
    if (m_moved.erase(peer) != 0) {
      // Its member went over to another connection: there is nothing to tell.
    } else if (how == Departure::kLost && m_roster.Lose(peer, CSessionRoster::Clock::now(), forgotten)) {
      CExtensionRecord{EXT_LOST, {id}, {}}.AppendTo(told);
      if (forgotten != 0) CExtensionRecord{EXT_LEAVE, {forgotten}, {}}.AppendTo(told);
    } else {
      // One the others were never told of leaves without a word.
      if (m_roster.Told(peer)) CExtensionRecord{EXT_LEAVE, {id}, {}}.AppendTo(told);
      m_roster.Remove(peer);
    }
    m_recent.Forget(peer);
    if (!told.empty()) PostLocked(CRelayTarget::Burst{MakeBlock(std::move(told)), peer, 0, nullptr, true}, toWake);
  }
  WakeAll(toWake);
}

void CRelayHub::ForgetLostLocked(CSessionRoster::Clock::time_point now, Bytes& out) {
  std::vector<int> forgotten;
  // With a window of 60000 ms, a member lost more than a minute before now is forgotten. Announce
  // calls this before it looks for a returning member, so the window holds even when Tidy has not
  // run lately.
  m_roster.ForgetLost(now - std::chrono::milliseconds(m_liveness.resumeWindowMs), forgotten);
  for (const int id : forgotten) CExtensionRecord{EXT_LEAVE, {id}, {}}.AppendTo(out);
}

void CRelayHub::Tidy() {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto now = CSessionRoster::Clock::now();
    Bytes leave;
    ForgetLostLocked(now, leave);
    if (!leave.empty()) PostLocked(CRelayTarget::Burst{MakeBlock(std::move(leave)), nullptr, 0, nullptr, true}, toWake);
    std::vector<const void*> guests;
    m_roster.TellAddedBefore(now - std::chrono::milliseconds(m_liveness.guestGraceMs), guests);
    // Each guest gets a burst of its own because a burst names one sender, the peer its news is
    // about.
    for (const void* guest : guests) {
      Bytes join;
      m_roster.AppendJoin(join, guest);
      PostLocked(CRelayTarget::Burst{MakeBlock(std::move(join)), guest, 0, nullptr, true}, toWake);
    }
  }
  WakeAll(toWake);
}

void CRelayHub::TellLocked(const void* peer, std::vector<CRelayTarget*>& toWake) {
  // Tell answers whether the others still had to be told, so repeated calls from Relay post one
  // join.
  if (!m_roster.Tell(peer)) return;
  Bytes join;
  m_roster.AppendJoin(join, peer);
  PostLocked(CRelayTarget::Burst{MakeBlock(std::move(join)), peer, 0, nullptr, true}, toWake);
}

void CRelayHub::AppendCorrection(const void* sender, std::uint64_t seq, const Bytes& records, Bytes* out) {
  // Only a guest is ever corrected, and only for what was sent after it joined: with none
  // there, nothing needs logging.
  if (m_roster.Guests() == 0) return;
  const auto now = CRecentChanges::Clock::now();
  const std::uint64_t joinSeq = m_roster.JoinSeqOf(sender);
  std::vector<CellRect> fixes;
  // out is null for a sender that speaks the extension: its records are logged for the others, but
  // it gets no fixes.
  if (out != nullptr) {
    std::vector<CRecentChanges::Written> written;
    ForEachRecord(records, [&](const CellRect& r, bool insert) {
      written.push_back({insert ? CellRect{0, r.top, m_nWidth, m_nHeight} : r, insert});
    });
    // Say the guest joined at 10, burst 12 from another peer covered columns 0 to 5, and the guest
    // now writes columns 3 to 8 of the same rows. The overlap, columns 3 to 5, is what it must be
    // sent again.
    fixes = m_recent.Corrections(now, sender, joinSeq, written);
  }
  // What the others were sent is logged only now: this sender's records came after it.
  ForEachRecord(records, [&](const CellRect& r, bool insert) {
    if (insert) m_recent.AddInsertRow(now, seq, r.top, sender);
    else m_recent.AddCells(now, seq, r, sender);
  });
  // The cells come from the copy after Relay has fed it these records, so they show the final
  // order. Each fix is then logged as sent to this peer alone: its next records may have been
  // written before it took the fix in, and need the same check.
  for (const CellRect& fix : fixes) {
    m_copy.AppendCells(*out, fix);
    m_recent.AddCells(now, seq, fix, nullptr, sender);
  }
}

void CRelayHub::Relay(const void* sender, Bytes records) {
  if (records.empty()) return;
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // From a connection whose member went over to another one: the copy sends again
    // what was not applied before.
    if (m_moved.count(sender) != 0) return;
    ++m_nChanges;
    // Whole records that fit the picture: the decoder always ends between records.
    m_decoder.Feed(records.data(), records.size());
    Bytes reply;
    std::int64_t confirmed = 0;
    // Must be settled before the post below: TellLocked may post a join and use up a number, so
    // m_nSeq + 1 is taken for the log only after it.
    const bool speaks = m_roster.Speaks(sender);
    // A newcomer that draws before announcing itself speaks only the original records.
    if (!speaks) TellLocked(sender, toWake);
    // Every burst is logged for the peers it reaches; only one of the original records
    // needs a correction.
    AppendCorrection(sender, m_nSeq + 1, records, speaks ? nullptr : &reply);
    if (speaks) {
      // Counted while records still holds its bytes; they are moved into the block further down.
      // The roster keeps the running total, from which ComeBackLocked works out what a returning
      // copy missed.
      std::int64_t count = 0;
      ForEachRecord(records, [&count](const CellRect&, bool) { ++count; });
      m_roster.AddApplied(sender, count);
      CExtensionRecord{EXT_CONFIRM, {count}, {}}.AppendTo(reply);
      confirmed = count;
    }
    const CRelayTarget::Block block = MakeBlock(std::move(records));
    // Runs under the lock, so observers see bursts in the order they were applied. The mutex is
    // not recursive: an observer must not call a hub method that takes it.
    if (m_pObserver) m_pObserver->OnApplied(block, m_copy);
    PostLocked(CRelayTarget::Burst{block, sender, 0, MakeBlock(std::move(reply)), false, false, confirmed}, toWake);
  }
  WakeAll(toWake);
}

std::optional<std::int64_t> CRelayHub::ComeBackLocked(const void* peer, const Return& back, Bytes& others,
                                                      std::vector<CRelayTarget*>& toWake) {
  if (back.session != m_roster.Session()) return std::nullopt;
  // Nothing found, like a session that does not match, makes Announce treat the peer as a
  // newcomer.
  const CSessionRoster::Comeback comeback = m_roster.Resume(peer, back.token);
  if (!comeback.found) return std::nullopt;
  // Its old connection goes first, so that nothing it still sends is applied after this.
  if (comeback.previous != nullptr) {
    // The mark makes Relay ignore the old connection from this moment, before its group has acted
    // on the cut. Leave removes it.
    m_moved.insert(comeback.previous);
    PostLocked(CRelayTarget::Burst{nullptr, comeback.previous, 0, nullptr, true, true}, toWake);
  }
  if (comeback.guestTold) CExtensionRecord{EXT_LEAVE, {comeback.guestId}, {}}.AppendTo(others);
  const std::int64_t applied = m_roster.AppliedOf(peer);
  // With 120 applied and 100 seen confirmed, the answer is 20. The claimed figure comes from the
  // peer, so it is clamped: 500 counts as 120 and gives 0, and -5 counts as 0 and gives 120.
  return applied - std::clamp<std::int64_t>(back.confirmed, 0, applied);
}

std::uint64_t CRelayHub::Announce(const void* peer, const std::string& alias, const Return* back) {
  std::vector<CRelayTarget*> toWake;
  std::uint64_t seq = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes others;
    // A member lost too long ago cannot come back now.
    ForgetLostLocked(CSessionRoster::Clock::now(), others);
    std::optional<std::int64_t> resumed;
    if (back != nullptr) resumed = ComeBackLocked(peer, *back, others, toWake);
    if (!resumed) m_roster.Announce(peer, alias);
    // Built after the comeback, since Resume may have given the peer the id and token of its
    // earlier member.
    Bytes reply;
    CExtensionRecord{EXT_HELLO, {kExtensionVersion, m_roster.IdOf(peer)}, {}}.AppendTo(reply);
    CExtensionRecord{EXT_SESSION,
                     {static_cast<std::int64_t>(m_roster.Session()), static_cast<std::int64_t>(m_roster.TokenOf(peer))},
                     {}}
        .AppendTo(reply);
    if (resumed) CExtensionRecord{EXT_RESUMED, {*resumed}, {}}.AppendTo(reply);
    // So that it draws the cells as everybody does.
    reply.insert(reply.end(), m_lookRecord->begin(), m_lookRecord->end());
    m_roster.AppendWelcome(reply, peer);
    // The result is not needed here, unlike in TellLocked: the join is sent even if the others
    // already know the peer as a guest, because it now has more to say. It follows the leave of
    // the guest id in the same block.
    m_roster.Tell(peer);
    m_roster.AppendJoin(others, peer);
    PostLocked(CRelayTarget::Burst{MakeBlock(std::move(others)), peer, 0, MakeBlock(std::move(reply)), true}, toWake);
    // The reply is never empty, so the burst was numbered and this is its number.
    seq = m_nSeq;
  }
  WakeAll(toWake);
  return seq;
}

bool CRelayHub::Speaks(const void* peer) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_roster.Speaks(peer);
}

void CRelayHub::Cursor(const void* peer, std::vector<std::int64_t> fields) {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Whatever id the peer wrote is replaced by its own, so it cannot move another's cursor.
    if (!fields.empty()) fields[0] = m_roster.IdOf(peer);
    Bytes cursor;
    CExtensionRecord{EXT_CURSOR, std::move(fields), {}}.AppendTo(cursor);
    PostLocked(CRelayTarget::Burst{MakeBlock(std::move(cursor)), peer, 0, nullptr, true, false, 0, true}, toWake);
  }
  WakeAll(toWake);
}

void CRelayHub::Chat(const void* peer, const std::string& text) {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes line;
    m_roster.AddChat(line, peer, static_cast<std::int64_t>(std::time(nullptr)), text);
    CRelayTarget::Block block = MakeBlock(std::move(line));
    // One block serves twice: as the burst for the others and as the reply that brings the sender
    // its own line.
    PostLocked(CRelayTarget::Burst{block, peer, 0, block, true}, toWake);
  }
  WakeAll(toWake);
}

void CRelayHub::Describe(const void* peer, std::vector<std::string> fields) {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes description;
    m_roster.SetDescription(description, std::move(fields));
    PostLocked(CRelayTarget::Burst{MakeBlock(std::move(description)), peer, 0, nullptr, true}, toWake);
  }
  WakeAll(toWake);
}

std::vector<std::string> CRelayHub::Description() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_roster.DescriptionTexts();
}

void CRelayHub::Notice(const std::string& text) {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bStopped) return;
    Bytes line;
    // Built here rather than through the roster's AddChat, which is what keeps lines for
    // newcomers. The id 0 belongs to no member.
    CExtensionRecord{EXT_CHAT, {0, static_cast<std::int64_t>(std::time(nullptr))}, {"", text}}.AppendTo(line);
    PostLocked(CRelayTarget::Burst{MakeBlock(std::move(line)), nullptr, 0, nullptr, true}, toWake);
  }
  WakeAll(toWake);
}

void CRelayHub::SetLargest(const CPictureBounds& largest) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_largest = largest;
}

void CRelayHub::SetResizeRate(double burst, double perSecond) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A new bucket replaces the old one, so what was taken from it so far is forgotten.
  m_resizes = CTokenBucket(burst, perSecond);
}

CPictureBounds CRelayHub::Largest() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_largest;
}

CRelayHub::Resized CRelayHub::Resize(const void* peer, std::int64_t askedWidth, std::int64_t askedHeight) {
  (void)peer;
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The size is tested before the rate, so a request that could not be granted uses up none of
    // the session's resizes.
    if (m_bStopped || !m_largest.Holds(askedWidth, askedHeight)) return Resized::kUnheld;
    // One rate for the whole session: every resize costs every listener a whole picture,
    // however many peers share the asking.
    if (!m_resizes.Take(CTokenBucket::Clock::now())) return Resized::kTooFast;
    const auto width = static_cast<std::int32_t>(askedWidth), height = static_cast<std::int32_t>(askedHeight);
    ++m_nChanges;
    m_copy.Resize(width, height);
    m_nWidth = width;
    m_nHeight = height;
    // The bounds only grow: from 80x25 to 160x50 and back they stay at 160x50. Writers hold the
    // lock, so the separate load and store lose nothing, and the store comes before the post so
    // that the larger records a resize brings are already allowed for.
    if (width > m_nBoundWidth.load()) m_nBoundWidth.store(width, std::memory_order_release);
    if (height > m_nBoundHeight.load()) m_nBoundHeight.store(height, std::memory_order_release);
    Bytes picture;
    // The size goes before the cells, which are laid out for it.
    CRecordEncoder::AppendSize(picture, width, height);
    m_copy.AppendCells(picture, CellRect{0, 0, width, height});
    m_recent.SetSize(width, height);
    // Everybody, the asker too, is sent every cell: what each wrote before it took this
    // in is overwritten there.
    m_recent.AddCells(CRecentChanges::Clock::now(), m_nSeq + 1, CellRect{0, 0, width, height}, nullptr);
    const CRelayTarget::Block block = MakeBlock(std::move(picture));
    if (m_pObserver) m_pObserver->OnApplied(block, m_copy);
    PostLocked(CRelayTarget::Burst{block, nullptr, 0, nullptr, false}, toWake);
  }
  WakeAll(toWake);
  return Resized::kDone;
}

void CRelayHub::Reply(const void* peer, Bytes records) {
  std::vector<CRelayTarget*> toWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The burst has no block for the others, yet it takes a number and passes through every group
    // with members, which is what keeps it in order with the changes peer is sent.
    PostLocked(CRelayTarget::Burst{nullptr, peer, 0, MakeBlock(std::move(records)), true}, toWake);
  }
  WakeAll(toWake);
}

void CRelayHub::SetObserver(CRelayObserver* observer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The old observer is stopped and the new one started under one hold of the lock, so no burst
  // falls between them or reaches both.
  if (m_pObserver) m_pObserver->OnStop(m_copy);
  m_pObserver = observer;
  if (observer) observer->OnStart(m_copy);
}

void CRelayHub::StopAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Join, Watch, Regreet, Resize and Notice look at this flag; Relay and Leave do not, so those
  // already connected go on until they leave.
  m_bStopped = true;
}

void CRelayHub::SetOverBound(bool over) {
  if (over) {
    m_nOverBound.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  // fetch_sub answers the value before it: with two groups over, the first to recover sees 2 and
  // does nothing, the second sees 1 and resumes. Each true must therefore be matched by exactly
  // one false.
  if (m_nOverBound.fetch_sub(1, std::memory_order_acq_rel) == 1) ResumeUnlessPaused();
}

void CRelayHub::SetBacklogged(bool backlogged) {
  if (backlogged) {
    m_nBacklogged.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  // Taken before the count drops, so the groups are told only when this change ends a pause. With
  // 3 of 20 held back, 30 > 20 pauses; at 2, 20 > 20 fails and reading resumes.
  const bool paused = Paused();
  m_nBacklogged.fetch_sub(1, std::memory_order_acq_rel);
  if (paused) ResumeUnlessPaused();
}

void CRelayHub::ResumeUnlessPaused() {
  if (Paused()) return;
  std::vector<CRelayTarget*> groups;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list is copied so that Resume runs with the lock free, and a group may call the hub from
    // it.
    groups = m_groups;
  }
  for (CRelayTarget* group : groups) group->Resume();
}

std::uint64_t CRelayHub::CopyPicture(CCellGrid& grid) const {
  std::shared_ptr<const CGreeting> picture;
  std::uint64_t changes = 0;
  {
    // The picture is held, not copied, under the lock; the cells are copied after.
    std::lock_guard<std::mutex> lock(m_mutex);
    picture = m_copy.Greeting();
    // Read under the same lock as the picture, so the number describes exactly the cells copied,
    // even if changes arrive during the copy.
    changes = m_nChanges;
  }
  picture->CopyTo(grid);
  return changes;
}

std::uint64_t CRelayHub::ChangeCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Resizes count here as well as relayed bursts, so an unchanged number means neither has
  // happened.
  return m_nChanges;
}
