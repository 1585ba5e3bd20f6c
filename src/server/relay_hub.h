#pragma once
// What a server's threads share: the relay list, and the server's own copy of the
// picture. One lock orders everything that touches either: a relayed block is applied
// to the copy and posted to its targets in one step, and a newcomer's greeting is built
// from the copy in the same step that adds it to the list. So every change reaches a
// newcomer exactly once, inside its greeting or as a relayed block after it, and the
// blocks of two senders reach each target whole and in one order.
//
// Targets are posted to, never called into: a post must not wait, and a target is
// reached only while it is on the list (it leaves the list before it goes away).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "records/record_decoder.h"

class CCellGrid;

// The receiving end of a serving thread, as the hub sees it.
class CRelayTarget {
 public:
  using Block = std::shared_ptr<const std::vector<std::uint8_t>>;
  virtual ~CRelayTarget() = default;
  // Whole records to write, then a flush: one message, so that a relayed burst costs
  // its target one wake-up. The block is shared by every target and never changed.
  virtual void PostBytes(Block block) = 0;
  virtual void PostFlush() = 0;
  // Ends the target's thread after what was posted before it.
  virtual void PostQuit() = 0;
};

class CRelayHub {
 public:
  // The copy starts as a copy of source.
  explicit CRelayHub(const CCellGrid& source);
  CRelayHub(const CRelayHub&) = delete;
  CRelayHub& operator=(const CRelayHub&) = delete;

  std::int32_t Width() const { return m_nWidth; }
  std::int32_t Height() const { return m_nHeight; }

  // Adds target to the list and answers its greeting (REC_SIZE, then every cell as one
  // REC_CELLS) from the copy; after a stop it answers nothing and adds nothing.
  bool Join(CRelayTarget* target, std::vector<std::uint8_t>& greeting);
  // Takes target off the list; nothing when it is not there.
  void Leave(CRelayTarget* target);
  // The whole records of one burst from sender (may be empty): applied to the copy and
  // posted, with a flush, to every other target; the sender gets a flush alone.
  void Relay(CRelayTarget* sender, std::vector<std::uint8_t> records);
  // Empties the list and tells every target to quit; later joins are refused.
  void StopAll();

  // The copy as it stands, into grid (resized to it); answers the change count.
  std::uint64_t CopyPicture(CCellGrid& grid) const;
  // Counts every relayed block applied to the copy.
  std::uint64_t ChangeCount() const;
  std::size_t TargetCount() const;
  // Every flush posted so far (a test sees a relay that carried nothing).
  std::uint64_t FlushesPosted() const { return m_nFlushes.load(); }

 private:
  const std::int32_t m_nWidth;
  const std::int32_t m_nHeight;
  mutable std::mutex m_mutex;  // guards everything below
  std::vector<CRelayTarget*> m_threadList;
  CDocumentCore m_copy;
  CRecordApplier m_applier;
  CRecordDecoder m_decoder;
  std::uint64_t m_nChanges = 0;
  bool m_bStopped = false;
  std::atomic<std::uint64_t> m_nFlushes{0};
};
