#include "server/recent_changes.h"

#include <algorithm>

namespace {

CellRect Union(const CellRect& a, const CellRect& b) {
  return CellRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

bool Intersect(const CellRect& a, const CellRect& b, CellRect& out) {
  out = CellRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
  return out.left < out.right && out.top < out.bottom;
}

bool Overlaps(const CellRect& a, const CellRect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

std::int64_t Area(const CellRect& r) {
  return static_cast<std::int64_t>(r.right - r.left) * static_cast<std::int64_t>(r.bottom - r.top);
}

bool Contains(const CellRect& outer, const CellRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

void CRecentChanges::CLog::Add(const Entry& entry) {
  // The same cells again, or cells that extend the newest rectangle without adding any
  // the sender did not write (a stroke, a line typed): the entry that has them grows and
  // is made as new as this one (a later time and number only ever cover more).
  if (m_nCount > 0) {
    Entry& last = m_entries[m_nCount - 1];
    const CellRect both = Union(last.rect, entry.rect);
    if (last.moves == entry.moves && (Contains(last.rect, entry.rect) ||
                                      Area(both) <= Area(last.rect) + Area(entry.rect))) {
      last.rect = both;
      last.time = entry.time;
      last.seq = std::max(last.seq, entry.seq);
      m_box = Union(m_box, both);
      return;
    }
  }
  for (std::size_t i = 0; i + 1 < m_nCount; ++i) {
    Entry& e = m_entries[i];
    if (e.moves == entry.moves && Contains(e.rect, entry.rect)) {
      // Kept in time order: it moves to the newest place.
      Entry renewed = e;
      renewed.time = entry.time;
      renewed.seq = std::max(e.seq, entry.seq);
      std::move(m_entries.begin() + static_cast<long>(i) + 1, m_entries.begin() + static_cast<long>(m_nCount),
                m_entries.begin() + static_cast<long>(i));
      m_entries[m_nCount - 1] = renewed;
      return;
    }
  }
  if (m_nCount == kPerSender) {
    // The two oldest become one that covers both, as new as the newer of them.
    Entry& merged = m_entries[1];
    merged.rect = Union(m_entries[0].rect, merged.rect);
    merged.moves = m_entries[0].moves || merged.moves;
    merged.seq = std::max(m_entries[0].seq, merged.seq);
    std::move(m_entries.begin() + 1, m_entries.end(), m_entries.begin());
    --m_nCount;
  }
  m_box = m_nCount == 0 ? entry.rect : Union(m_box, entry.rect);
  m_entries[m_nCount++] = entry;
}

bool CRecentChanges::CLog::Expire(Clock::time_point oldest) {
  std::size_t gone = 0;
  while (gone < m_nCount && m_entries[gone].time < oldest) ++gone;
  if (gone == 0) return m_nCount > 0;
  std::move(m_entries.begin() + static_cast<long>(gone), m_entries.begin() + static_cast<long>(m_nCount),
            m_entries.begin());
  m_nCount -= gone;
  Rebox();
  return m_nCount > 0;
}

void CRecentChanges::CLog::Rebox() {
  if (m_nCount == 0) return;
  m_box = m_entries[0].rect;
  for (std::size_t i = 1; i < m_nCount; ++i) m_box = Union(m_box, m_entries[i].rect);
}

bool CRecentChanges::CLog::Meets(const CellRect& rect) const { return m_nCount > 0 && Overlaps(m_box, rect); }

void CRecentChanges::CLog::Collect(const CellRect& rect, std::uint64_t joinSeq, std::optional<CellRect>& out,
                                   bool& moved) const {
  if (!Meets(rect)) return;
  for (std::size_t i = 0; i < m_nCount; ++i) {
    const Entry& e = m_entries[i];
    CellRect overlap;
    if (e.seq <= joinSeq || !Intersect(e.rect, rect, overlap)) continue;
    out = out ? Union(*out, overlap) : overlap;
    moved = moved || e.moves;
  }
}

CRecentChanges::CLog& CRecentChanges::LogOf(std::vector<CLog>& logs,
                                            std::unordered_map<const void*, std::size_t>& index, const void* key) {
  const auto [it, made] = index.try_emplace(key, logs.size());
  if (made) {
    logs.emplace_back();
    logs.back().key = key;
  }
  return logs[it->second];
}

void CRecentChanges::Remove(std::vector<CLog>& logs, std::unordered_map<const void*, std::size_t>& index,
                            std::size_t at) {
  index.erase(logs[at].key);
  if (at + 1 != logs.size()) {
    logs[at] = logs.back();
    index[logs[at].key] = at;
  }
  logs.pop_back();
}

void CRecentChanges::AddCells(Clock::time_point now, std::uint64_t seq, const CellRect& rect, const void* sender,
                              const void* only) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  Add(now, seq, rect, false, sender, only);
}

void CRecentChanges::AddInsertRow(Clock::time_point now, std::uint64_t seq, std::int32_t row, const void* sender) {
  if (row < 0 || row >= m_nHeight) return;
  Add(now, seq, CellRect{0, row, m_nWidth, m_nHeight}, true, sender, nullptr);
}

void CRecentChanges::Add(Clock::time_point now, std::uint64_t seq, const CellRect& rect, bool moves,
                         const void* sender, const void* only) {
  const auto oldest = now - std::chrono::milliseconds(kWindowMs);
  // Now and then every log is looked at, so that senders long gone cost nothing even when
  // nobody needs a correction (which is where the logs are otherwise passed over).
  if (++m_nAdds % kSweepEvery == 0) {
    Sweep(m_bySender, m_senderIndex, oldest);
    Sweep(m_toOne, m_oneIndex, oldest);
  }
  CLog& log = only != nullptr ? LogOf(m_toOne, m_oneIndex, only) : LogOf(m_bySender, m_senderIndex, sender);
  log.Expire(oldest);
  log.Add(Entry{now, seq, rect, moves});
}

void CRecentChanges::Sweep(std::vector<CLog>& logs, std::unordered_map<const void*, std::size_t>& index,
                           Clock::time_point oldest) {
  for (std::size_t i = 0; i < logs.size();) {
    if (logs[i].Expire(oldest)) ++i;
    else Remove(logs, index, i);
  }
}

std::vector<CellRect> CRecentChanges::Corrections(Clock::time_point now, const void* peer, std::uint64_t joinSeq,
                                                  const std::vector<Written>& records) {
  std::vector<CellRect> fixes;
  if (records.empty()) return fixes;
  CellRect around = records.front().rect;
  for (const Written& w : records) around = Union(around, w.rect);
  // The logs that can meet the burst at all, each passed over once for the whole burst.
  const auto oldest = now - std::chrono::milliseconds(kWindowMs);
  m_candidates.clear();
  for (std::size_t i = 0; i < m_bySender.size();) {
    CLog& log = m_bySender[i];
    if (!log.Expire(oldest)) {
      Remove(m_bySender, m_senderIndex, i);
      continue;
    }
    if (log.key != peer && log.Meets(around)) m_candidates.emplace_back(&log, joinSeq);
    ++i;
  }
  if (const auto it = m_oneIndex.find(peer); it != m_oneIndex.end()) {
    const CLog& own = m_toOne[it->second];
    if (!m_toOne[it->second].Expire(oldest)) Remove(m_toOne, m_oneIndex, it->second);
    else if (own.Meets(around)) m_candidates.emplace_back(&own, 0);  // sent to it whenever it joined
  }
  if (m_candidates.empty()) return fixes;
  for (const Written& w : records) {
    std::optional<CellRect> out;
    bool moved = w.insert;
    for (const auto& [log, after] : m_candidates) log->Collect(w.rect, after, out, moved);
    if (!out) continue;
    // Rows moved by an inserted row, the peer's or another's, may have landed anywhere
    // below: everything from the overlap down is sent.
    if (moved) *out = CellRect{0, out->top, m_nWidth, m_nHeight};
    if (fixes.empty() || !Contains(fixes.back(), *out)) fixes.push_back(*out);
  }
  return fixes;
}

void CRecentChanges::Forget(const void* peer) {
  if (const auto it = m_oneIndex.find(peer); it != m_oneIndex.end()) Remove(m_toOne, m_oneIndex, it->second);
  // What it sent stays: the others may not have seen it yet.
}
