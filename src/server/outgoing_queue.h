#pragma once
// What one connection still has to send, in order: its greeting (shared with every other
// newcomer), then relayed blocks (shared with every other target). Nothing is copied in:
// the queue holds the pieces and an offset into the first. Bytes() counts every byte
// that waits here, the greeting's included.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CGreeting;

class COutgoingQueue {
 public:
  using Block = std::shared_ptr<const std::vector<std::uint8_t>>;

  enum class Sent {
    kAll,      // the queue is empty
    kBlocked,  // the system took what it could; the rest waits until it takes more
    kFailed,   // the connection is gone
  };

  void PushGreeting(std::shared_ptr<const CGreeting> greeting);
  void Push(Block block);
  std::size_t Bytes() const { return m_nBytes; }
  bool Empty() const { return m_pieces.empty(); }
  // Drops everything (memory returned at once).
  void Clear();

  // Writes into the non-blocking descriptor until the queue is empty or the system takes
  // no more; written counts the bytes it took.
  Sent WriteTo(int fd, std::size_t& written);

 private:
  struct Piece {
    std::shared_ptr<const CGreeting> greeting;  // or
    Block block;
    std::size_t Size() const;
  };
  void Consume(std::size_t count);

  std::deque<Piece> m_pieces;
  std::size_t m_nOffset = 0;  // into the first piece
  std::size_t m_nBytes = 0;
};
