#include "record_counter.h"

#include <algorithm>
#include <cstring>

#include "record_size.h"

void CRecordCounter::Feed(const std::uint8_t* data, std::size_t size) {
  m_nBytes += size;
  while (size > 0) {
    if (m_nSkip > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(m_nSkip, size));
      m_nSkip -= n;
      data += n;
      size -= n;
      if (m_nSkip == 0) Finish();
      continue;
    }
    // Gather the head until the record's size is known.
    const std::size_t want = m_nHead < 4 ? 4 : wire::kCellsHeader;
    const std::size_t n = std::min(want - m_nHead, size);
    std::memcpy(m_head + m_nHead, data, n);
    m_nHead += n;
    data += n;
    size -= n;
    const std::optional<std::uint64_t> total = wire::RecordSize(m_head, m_nHead);
    if (!total) continue;
    m_bInCells = wire::ReadInt(m_head) == wire::kCells;
    if (wire::ReadInt(m_head) == wire::kSize) m_bSawSize = true;
    if (wire::ReadInt(m_head) == wire::kTerminate) m_bTerminated = true;
    m_nSkip = *total - m_nHead;
    if (m_nSkip == 0) Finish();
  }
}

void CRecordCounter::Finish() {
  if (m_bInCells) {
    if (m_bSawSize && !m_bGreeted) m_bGreeted = true;
    else ++m_nDeliveries;
  }
  m_bInCells = false;
  m_nHead = 0;
}
