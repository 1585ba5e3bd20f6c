#pragma once
// What one connection still has to send, in order: its greeting (shared with every other
// newcomer), then relayed blocks (shared with every other target). Nothing is copied in:
// the queue holds the pieces and an offset into the first. Bytes() counts every byte
// that waits here, the greeting's included.
//
// Each piece says what it is, so that a connection that has fallen behind can drop what
// the picture as it stands will cover (DropBacklog) and keep what it will not. A piece
// that has begun going out is always finished: what the peer reads stays whole records.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CGreeting;

class COutgoingQueue {
 public:
  using Block = std::shared_ptr<const std::vector<std::uint8_t>>;

  enum class Kind {
    kPicture,  // a greeting, or the picture as it stands (PushPicture's)
    kRecords,  // relayed records, a resize or a correction: the picture covers them
    kPassing,  // a cursor move: one that fell behind may miss it
    kConfirm,  // an EXT_CONFIRM: dropped, its count must still reach the peer
    kKept,     // other records of the extension for this peer: never dropped
  };

  enum class Sent {
    kAll,      // the queue is empty
    kBlocked,  // the system took what it could; the rest waits until it takes more
    kFailed,   // the connection is gone
  };

  // The picture of greeting: REC_SIZE and the REC_CELLS of every cell, or the REC_CELLS
  // alone without withSize.
  void PushPicture(std::shared_ptr<const CGreeting> greeting, bool withSize = true);
  // Any kind but kPicture. kConfirm: block is an EXT_CONFIRM of confirms records; a
  // block of kRecords that begins with REC_SIZE gives the peer its size.
  void Push(Block block, Kind kind = Kind::kKept, std::int64_t confirms = 0);
  std::size_t Bytes() const { return m_nBytes; }
  // Of Bytes(), those of relayed records and the like: all but pictures.
  std::size_t BacklogBytes() const;
  // The pieces of kKept, the first one's sent part included.
  std::size_t KeptBytes() const { return m_nKeptBytes; }
  bool Empty() const { return m_pieces.empty(); }
  // Drops everything (memory returned at once).
  void Clear();
  // Drops every piece that has not begun going out, but those of kKept; answers how many
  // records the EXT_CONFIRMs among them confirmed.
  std::int64_t DropBacklog();
  // The size of the last REC_SIZE that has begun going out; -1 before any.
  std::int32_t SentWidth() const { return m_nSentWidth; }
  std::int32_t SentHeight() const { return m_nSentHeight; }

  // Writes into the non-blocking descriptor until the queue is empty or the system takes
  // no more; written counts the bytes it took.
  Sent WriteTo(int fd, std::size_t& written);

 private:
  struct Piece {
    std::shared_ptr<const CGreeting> greeting;  // or
    Block block;
    std::size_t start = 0;  // into the greeting: past its REC_SIZE, when that is left out
    Kind kind = Kind::kKept;
    std::int64_t confirms = 0;
    std::int32_t width = -1;  // the size it gives the peer; -1: none
    std::int32_t height = -1;
    std::size_t Size() const;
  };
  void Add(Piece piece);
  void Consume(std::size_t count);

  std::deque<Piece> m_pieces;
  std::size_t m_nOffset = 0;  // into the first piece
  std::size_t m_nBytes = 0;
  std::size_t m_nPictureBytes = 0;  // whole pictures in the queue, the first one's sent part included
  std::size_t m_nKeptBytes = 0;     // likewise, the pieces of kKept
  std::int32_t m_nSentWidth = -1;
  std::int32_t m_nSentHeight = -1;
};
