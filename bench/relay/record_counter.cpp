/*
 * Follows a byte stream cut at arbitrary places and counts its records by tag. Feed counts whole
 * records in place and gathers only the head of a split one, skipping its remainder; both ways end
 * in Count.
 */
#include "record_counter.h"

#include <algorithm>
#include <cstring>

#include "record_size.h"

void CRecordCounter::Feed(const std::uint8_t* data, std::size_t size) {
  m_nBytes += size;
  while (size > 0) {
    if (m_nHead == 0) {
      // Records that lie whole in what came are counted where they lie.
      const std::optional<std::uint64_t> total = wire::RecordSize(data, size);
      if (total && *total <= size) {
        Count(wire::ReadInt(data));
        data += *total;
        size -= static_cast<std::size_t>(*total);
        continue;
      }
    }
    if (m_nSkip > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(m_nSkip, size));
      m_nSkip -= n;
      data += n;
      size -= n;
      if (m_nSkip == 0) Finish();
      continue;
    }
    // A record split between reads: gather its head until its size is known.
    const std::size_t want = m_nHead < 4 ? 4 : wire::kCellsHeader;
    // Never takes more than the size decision needs, so the total is at least m_nHead. A 22-byte
    // record arriving as 3 and 19 bytes fills the head to 4, then to 20, and skips 2.
    const std::size_t n = std::min(want - m_nHead, size);
    std::memcpy(m_head + m_nHead, data, n);
    m_nHead += n;
    data += n;
    size -= n;
    const std::optional<std::uint64_t> total = wire::RecordSize(m_head, m_nHead);
    if (!total) continue;
    m_nSkip = *total - m_nHead;
    if (m_nSkip == 0) Finish();
  }
}

void CRecordCounter::Finish() {
  Count(wire::ReadInt(m_head));
  // An empty head marks a record boundary and lets Feed count in place again.
  m_nHead = 0;
}

void CRecordCounter::Count(std::int32_t tag) {
  if (const std::uint8_t kind = wire::ExtensionKind(tag); kind != 0) {
    ++m_nExtensions;
    if (kind == wire::kExtHello) m_bAnswered = true;
    if (kind == wire::kExtCursor) ++m_nCursors;
    return;
  }
  if (tag == wire::kSize) m_bSawSize = true;
  if (tag == wire::kTerminate) m_bTerminated = true;
  if (tag != wire::kCells) return;
  // Size, cells, cells, cells gives one greeting and two deliveries; cells before any size count
  // as a delivery.
  if (m_bSawSize && !m_bGreeted) m_bGreeted = true;
  else ++m_nDeliveries;
}
