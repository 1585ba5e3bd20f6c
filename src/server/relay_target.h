#pragma once
// What the relay hub hands relayed records to: a group of connections that one transport
// serves on one thread (an event loop of the TCP listener, say). A relayed burst reaches
// each group once, whatever the number of connections in it; the group hands it to each
// of its members that joined before the burst, but the sender.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CRelayTarget {
 public:
  using Block = std::shared_ptr<const std::vector<std::uint8_t>>;
  virtual ~CRelayTarget() = default;

  struct Burst {
    Block block;  // whole records for every member that joined before seq, but sender
    const void* sender = nullptr;
    std::uint64_t seq = 0;
    Block reply;                 // for the sender alone, at the same place in its stream
    bool extensionOnly = false;  // block only for members that speak the wire extension
    // The sender's connection is cut off, silently: its member went over to another one.
    bool cutSender = false;
    // What a target that fell behind, and is to be sent the picture instead, may drop:
    // the reply is an EXT_CONFIRM of this many (0: it is not one), whose count it still
    // owes its sender ...
    std::int64_t confirmed = 0;
    // ... and the block is a cursor move, which it may miss.
    bool passing = false;
  };
  // One burst, the hub's sequence number seq. Called under the hub's lock, in the one
  // order every group sees: must not wait. True when the group has to be woken (Wake,
  // called after the lock is released) to take it.
  virtual bool PostBurst(Burst burst) = 0;
  virtual void Wake() = 0;
  // No target is over its bound any more: reading from senders may go on.
  virtual void Resume() = 0;

  // Members joined and not yet left; kept by the hub.
  std::atomic<std::size_t> m_nMembers{0};
};
