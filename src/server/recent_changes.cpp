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

}  // namespace

void CRecentChanges::AddCells(Clock::time_point now, std::uint64_t seq, const CellRect& rect, const void* sender,
                              const void* only) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  Expire(now);
  Add(Entry{now, seq, rect, false, sender, only});
}

void CRecentChanges::AddInsertRow(Clock::time_point now, std::uint64_t seq, std::int32_t row, const void* sender) {
  if (row < 0 || row >= m_nHeight) return;
  Expire(now);
  Add(Entry{now, seq, CellRect{0, row, m_nWidth, m_nHeight}, true, sender, nullptr});
}

void CRecentChanges::Add(const Entry& entry) {
  // The same cells sent again by the same sender: the entry that has them is made as new
  // as this one (a later time and number only ever cover more), so that a participant
  // writing one place over and over keeps the log short.
  const std::size_t look = std::min<std::size_t>(m_entries.size(), kRecentLook);
  for (std::size_t i = m_entries.size() - look; i < m_entries.size(); ++i) {
    Entry& e = m_entries[i];
    if (e.sender == entry.sender && e.only == entry.only && e.moves == entry.moves && e.rect.left == entry.rect.left &&
        e.rect.top == entry.rect.top && e.rect.right == entry.rect.right && e.rect.bottom == entry.rect.bottom) {
      e.time = entry.time;
      e.seq = std::max(e.seq, entry.seq);
      return;
    }
  }
  m_entries.push_back(entry);
  if (m_entries.size() <= kMaxEntries) return;
  // The two oldest become one that covers both, for every participant either was for.
  Entry merged = m_entries[1];
  const Entry& oldest = m_entries[0];
  merged.rect = Union(oldest.rect, merged.rect);
  merged.moves = oldest.moves || merged.moves;
  merged.seq = std::min(oldest.seq, merged.seq);
  if (merged.sender != oldest.sender || merged.only != oldest.only) {
    merged.sender = nullptr;
    merged.only = nullptr;
  }
  m_entries.pop_front();
  m_entries.front() = merged;
}

void CRecentChanges::Expire(Clock::time_point now) {
  const auto oldest = now - std::chrono::milliseconds(kWindowMs);
  while (!m_entries.empty() && m_entries.front().time < oldest) m_entries.pop_front();
}

std::optional<CellRect> CRecentChanges::Correction(Clock::time_point now, const void* peer, std::uint64_t joinSeq,
                                                   const CellRect& rect, bool insert) {
  Expire(now);
  std::optional<CellRect> out;
  bool moved = insert;
  for (const Entry& e : m_entries) {
    const bool sentToPeer = e.only != nullptr ? e.only == peer : (e.sender != peer && e.seq > joinSeq);
    CellRect overlap;
    if (!sentToPeer || !Intersect(e.rect, rect, overlap)) continue;
    out = out ? Union(*out, overlap) : overlap;
    moved = moved || e.moves;
  }
  // Rows moved by an inserted row, the peer's or another's, may have landed anywhere
  // below: everything from the overlap down is sent.
  if (out && moved) *out = CellRect{0, out->top, m_nWidth, m_nHeight};
  return out;
}
