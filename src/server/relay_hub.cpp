#include "server/relay_hub.h"

#include <algorithm>
#include <utility>

#include "model/cell_grid.h"
#include "server/greeting.h"

CRelayHub::CRelayHub(const CCellGrid& source)
    : m_nWidth(source.width),
      m_nHeight(source.height),
      m_copy(source),
      m_decoder(m_copy, CRecordDecoder::Role::kServer) {}

void CRelayHub::Attach(CRelayTarget* group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_groups.push_back(group);
}

void CRelayHub::Detach(CRelayTarget* group) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_groups.erase(std::remove(m_groups.begin(), m_groups.end(), group), m_groups.end());
}

bool CRelayHub::Join(CRelayTarget* group, Ticket& ticket) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bStopped) return false;
  ticket.greeting = m_copy.Greeting();
  ticket.seq = m_nChanges;
  ++group->m_nMembers;
  ++m_nTargets;
  return true;
}

void CRelayHub::Leave(CRelayTarget* group) {
  --group->m_nMembers;
  --m_nTargets;
}

void CRelayHub::Relay(const void* sender, std::vector<std::uint8_t> records) {
  if (records.empty()) return;
  const Block block = std::make_shared<const std::vector<std::uint8_t>>(std::move(records));
  // At most a handful of groups: the ones to wake are woken after the lock is released.
  CRelayTarget* toWake[16];
  std::size_t wakes = 0;
  std::vector<CRelayTarget*> moreToWake;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::uint64_t seq = ++m_nChanges;
    // Whole records that fit the picture: the decoder always ends between records.
    m_decoder.Feed(block->data(), block->size());
    if (m_pObserver) m_pObserver->OnApplied(block, m_copy);
    for (CRelayTarget* group : m_groups) {
      if (group->m_nMembers.load(std::memory_order_relaxed) == 0) continue;
      ++m_nFlushes;
      if (!group->PostBurst(block, sender, seq)) continue;
      if (wakes < std::size(toWake)) toWake[wakes++] = group;
      else moreToWake.push_back(group);
    }
  }
  for (std::size_t i = 0; i < wakes; ++i) toWake[i]->Wake();
  for (CRelayTarget* group : moreToWake) group->Wake();
}

void CRelayHub::SetObserver(CRelayObserver* observer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_pObserver) m_pObserver->OnStop(m_copy);
  m_pObserver = observer;
  if (observer) observer->OnStart(m_copy);
}

void CRelayHub::StopAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bStopped = true;
}

void CRelayHub::SetOverBound(bool over) {
  if (over) {
    m_nOverBound.fetch_add(1, std::memory_order_acq_rel);
    return;
  }
  if (m_nOverBound.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  std::vector<CRelayTarget*> groups;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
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
    changes = m_nChanges;
  }
  picture->CopyTo(grid);
  return changes;
}

std::uint64_t CRelayHub::ChangeCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_nChanges;
}
