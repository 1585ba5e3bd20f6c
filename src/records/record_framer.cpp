#include "records/record_framer.h"

#include <algorithm>

#include "records/record_table.h"
#include "records/records.h"
#include "records/whole_records.h"

namespace {
constexpr std::size_t kKeptCapacity = 4096;
}  // namespace

CRecordFramer::CRecordFramer(std::int32_t width, std::int32_t height)
    : m_width(width), m_height(height) {}

std::int32_t CRecordFramer::PendingInt(std::size_t offset) const {
  return RecordInt(m_pending.data() + offset);
}

CRecordFramer::Status CRecordFramer::Advance(std::vector<std::uint8_t>& whole,
                                            std::vector<std::uint8_t>* extension) {
  if (!m_bHeaderDone) {
    const std::int32_t tag = PendingInt(0);
    const CRecordLayout* layout = FindRecordLayout(tag);
    if (m_pending.size() == kTagBytes) {
      if (layout != nullptr && layout->tag == REC_TERMINATE) {
        m_pending.clear();
        return Status::kTerminated;
      }
      if (layout == nullptr || layout->serverSkips) {
        // A server reads the fields of a REC_SIZE as the next tags. The words of the
        // extension go to whoever reads them, one by one, as they are all tags here.
        if (extension != nullptr) {
          extension->insert(extension->end(), m_pending.begin(), m_pending.end());
          m_pending.clear();
          return Status::kExtension;
        }
        m_pending.clear();
        return Status::kContinue;
      }
      m_need = kTagBytes + layout->ints * kIntBytes;
      m_bHeaderDone = !layout->cells;
      return Status::kContinue;
    }
    // The rectangle of a REC_CELLS is complete.
    const std::int32_t left = PendingInt(4), top = PendingInt(8);
    const std::int32_t right = PendingInt(12), bottom = PendingInt(16);
    if (left < 0 || top < 0 || right < left || bottom < top || right > m_width ||
        bottom > m_height) {
      m_bRejected = true;
      m_pending.clear();
      return Status::kRejected;
    }
    m_bHeaderDone = true;
    // Inside the picture, so at most width x height cells: no overflow, bounded memory.
    m_need = kCellsHeaderBytes + std::size_t{kCellBytes} * static_cast<std::size_t>(right - left) *
                                     static_cast<std::size_t>(bottom - top);
    if (m_pending.size() < m_need) return Status::kContinue;
  }
  whole.insert(whole.end(), m_pending.begin(), m_pending.end());
  // A large record's room goes with it: an idle participant holds little.
  if (m_pending.capacity() > kKeptCapacity) {
    std::vector<std::uint8_t>().swap(m_pending);
  } else {
    m_pending.clear();
  }
  m_need = kTagBytes;
  m_bHeaderDone = false;
  return Status::kContinue;
}

CRecordFramer::Result CRecordFramer::Feed(const std::uint8_t* data, std::size_t size,
                                          std::vector<std::uint8_t>& whole, std::vector<std::uint8_t>* extension) {
  if (m_bRejected) return {Status::kRejected, 0};
  std::size_t pos = 0;
  while (pos < size) {
    const std::size_t part = std::min(Needed(), size - pos);
    m_pending.insert(m_pending.end(), data + pos, data + pos + part);
    pos += part;
    if (Needed() != 0) break;
    const Status status = Advance(whole, extension);
    if (status != Status::kContinue) return {status, pos};
  }
  return {Status::kContinue, pos};
}
