#pragma once
// The shared session of a server: the relay list, the server's own copy of the picture,
// and the greeting. Transports attach their groups of connections (CRelayTarget) to it;
// their connections join, relay and leave through it.
//
// One lock orders relays against joins: a relayed burst is applied to the copy and
// posted to every group in one step, and a newcomer takes its greeting in the same step
// that numbers its join. A group hands a newcomer only the bursts numbered after its
// join, so every change reaches it exactly once, in its greeting or relayed after it,
// and the bursts of two senders reach every target whole and in one order. Nothing
// under the lock costs more than the burst itself: the greeting is shared, not built,
// and a post is one push per group.
//
// Back-pressure: a target over its bound says so (SetOverBound); while any is, Paused()
// is true and the transports stop reading from senders; the groups are told to Resume
// when the last one has drained.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "records/record_decoder.h"
#include "server/relay_observer.h"
#include "server/relay_target.h"
#include "server/shared_picture.h"

class CCellGrid;
class CGreeting;

class CRelayHub {
 public:
  using Block = CRelayTarget::Block;

  // The copy starts as a copy of source.
  explicit CRelayHub(const CCellGrid& source);
  CRelayHub(const CRelayHub&) = delete;
  CRelayHub& operator=(const CRelayHub&) = delete;

  std::int32_t Width() const { return m_nWidth; }
  std::int32_t Height() const { return m_nHeight; }

  // A group takes bursts from now on; detached, none. Attached groups outlive the hub's
  // use of them: detach before destroying.
  void Attach(CRelayTarget* group);
  void Detach(CRelayTarget* group);

  struct Ticket {
    std::shared_ptr<const CGreeting> greeting;
    std::uint64_t seq = 0;  // the newcomer takes the bursts numbered above this
  };
  // A member of group joins: its greeting and the number of its join. False after a stop.
  bool Join(CRelayTarget* group, Ticket& ticket);
  // A member of group leaves (no more bursts are meant for it).
  void Leave(CRelayTarget* group);
  // The whole records of one burst from sender, a member of a group: applied to the copy
  // and posted to every group with members. An empty burst costs nothing.
  void Relay(const void* sender, std::vector<std::uint8_t> records);
  // observer sees the copy now and every burst applied from now on; null: none. It
  // outlives the hub's use of it: set null before destroying it.
  void SetObserver(CRelayObserver* observer);
  // Later joins are refused.
  void StopAll();

  // Back-pressure, counted over every target of every transport.
  void SetOverBound(bool over);
  bool Paused() const { return m_nOverBound.load(std::memory_order_acquire) > 0; }

  // The copy as it stands, into grid (resized to it); answers the change count.
  std::uint64_t CopyPicture(CCellGrid& grid) const;
  // Counts every relayed burst applied to the copy.
  std::uint64_t ChangeCount() const;
  // Members of every group.
  std::size_t TargetCount() const { return m_nTargets.load(); }
  // Every burst posted to a group so far (a test sees a relay that reached nobody).
  std::uint64_t FlushesPosted() const { return m_nFlushes.load(); }

 private:
  const std::int32_t m_nWidth;
  const std::int32_t m_nHeight;
  mutable std::mutex m_mutex;  // guards everything down to m_bStopped
  std::vector<CRelayTarget*> m_groups;
  mutable CSharedPicture m_copy;  // its greeting is cached
  CRecordDecoder m_decoder;
  std::uint64_t m_nChanges = 0;
  bool m_bStopped = false;
  CRelayObserver* m_pObserver = nullptr;
  std::atomic<std::size_t> m_nTargets{0};
  std::atomic<std::uint64_t> m_nFlushes{0};
  std::atomic<int> m_nOverBound{0};
};
