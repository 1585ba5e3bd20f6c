#include "server/relay_hub.h"

#include <algorithm>
#include <utility>

#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/record_encoder.h"
#include "records/records.h"

CRelayHub::CRelayHub(const CCellGrid& source)
    : m_nWidth(source.width),
      m_nHeight(source.height),
      m_applier(&m_copy),
      m_decoder(m_applier, CRecordDecoder::Role::kServer) {
  auto picture = std::make_unique<CPicture>(TheScreenMode(), source.width, source.height);
  picture->grid->CopyFrom(source);
  m_copy.TakePicture(std::move(picture), CDocumentCore::Origin::kOpened);
}

bool CRelayHub::Join(CRelayTarget* target, std::vector<std::uint8_t>& greeting) {
  const CellRect whole{0, 0, m_nWidth, m_nHeight};
  const std::size_t rowBytes = std::size_t{kCellBytes} * static_cast<std::size_t>(m_nWidth);
  greeting.reserve(greeting.size() + kSizeRecordBytes + kCellsHeaderBytes +
                   rowBytes * static_cast<std::size_t>(m_nHeight));
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bStopped) return false;
  CRecordEncoder::AppendSize(greeting, m_nWidth, m_nHeight);
  // The copy's rows already hold their cells as they travel (attribute, character): the
  // greeting is the rows one after the other, which keeps the lock short.
  const auto* rows = dynamic_cast<const CRowCellGrid*>(m_copy.GetPicture()->grid.get());
  if (rows != nullptr && rows->width == m_nWidth && rows->height == m_nHeight) {
    CRecordEncoder::AppendCellsHeader(greeting, whole);
    for (const auto& row : rows->rows) greeting.insert(greeting.end(), row.get(), row.get() + rowBytes);
  } else {
    const std::vector<std::uint8_t> cells = m_copy.EncodeCells(whole);
    greeting.insert(greeting.end(), cells.begin(), cells.end());
  }
  m_threadList.push_back(target);
  return true;
}

void CRelayHub::Leave(CRelayTarget* target) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto it = std::find(m_threadList.begin(), m_threadList.end(), target);
  if (it != m_threadList.end()) m_threadList.erase(it);
}

void CRelayHub::Relay(CRelayTarget* sender, std::vector<std::uint8_t> records) {
  CRelayTarget::Block block;
  if (!records.empty()) block = std::make_shared<const std::vector<std::uint8_t>>(std::move(records));
  std::lock_guard<std::mutex> lock(m_mutex);
  // The others first, since they are the ones waiting; the flush travels with the block.
  // The sender (and every target of an empty burst) gets the flush alone, after them.
  bool senderListed = false;
  for (CRelayTarget* target : m_threadList) {
    if (target == sender) {
      senderListed = true;
      continue;
    }
    if (block) {
      target->PostBytes(block);
    } else {
      target->PostFlush();
    }
    ++m_nFlushes;
  }
  if (senderListed) {
    sender->PostFlush();
    ++m_nFlushes;
  }
  // Applied in the same step as the posts: a newcomer joins before it (and is posted the
  // block) or after it (and finds the block in its greeting), never in between. Whole
  // records that fit the picture: the decoder always ends between records.
  if (block) {
    m_decoder.Feed(block->data(), block->size());
    ++m_nChanges;
  }
}

void CRelayHub::StopAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bStopped = true;
  for (CRelayTarget* target : m_threadList) target->PostQuit();
  m_threadList.clear();
}

std::uint64_t CRelayHub::CopyPicture(CCellGrid& grid) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const CPicture* picture = m_copy.GetPicture();
  grid.CopyFrom(*picture->grid);
  return m_nChanges;
}

std::uint64_t CRelayHub::ChangeCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nChanges;
}

std::size_t CRelayHub::TargetCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_threadList.size();
}
