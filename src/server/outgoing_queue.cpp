/*
 * Queues shared greetings and blocks for one connection and writes them out with gathered sends.
 * PushPicture and Push wrap their data in a Piece, and Add appends it and updates the byte totals.
 * WriteTo gathers pieces from the front, and Consume then takes off what the system accepted,
 * which may end in the middle of a piece. That position, m_nOffset, also tells DropBacklog whether
 * the first piece has begun and must stay.
 */
#include "server/outgoing_queue.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

#include "records/records.h"
#include "records/whole_records.h"
#include "server/greeting.h"

namespace {
// Pieces handed to one sendmsg: enough for a few hundred KB of relayed blocks or rows.
constexpr int kMaxPieces = 64;
}  // namespace

std::size_t COutgoingQueue::Piece::Size() const { return greeting ? greeting->Size() - start : block->size(); }

void COutgoingQueue::Add(Piece piece) {
  const std::size_t size = piece.Size();
  // No empty piece enters the queue, so the front one always has bytes left to send.
  if (size == 0) return;
  m_nBytes += size;
  if (piece.kind == Kind::kPicture) m_nPictureBytes += size;
  if (piece.kind == Kind::kKept) m_nKeptBytes += size;
  m_pieces.push_back(std::move(piece));
}

void COutgoingQueue::PushPicture(std::shared_ptr<const CGreeting> greeting, bool withSize) {
  if (!greeting || greeting->Size() == 0) return;
  Piece piece;
  piece.kind = Kind::kPicture;
  piece.start = withSize ? 0 : kSizeRecordBytes;
  // Without REC_SIZE the width stays -1, and Consume leaves the recorded sent size as it was.
  if (withSize) {
    piece.width = greeting->Width();
    piece.height = greeting->Height();
  }
  piece.greeting = std::move(greeting);
  Add(std::move(piece));
}

void COutgoingQueue::Push(Block block, Kind kind, std::int64_t confirms) {
  if (!block || block->empty()) return;
  Piece piece;
  piece.kind = kind;
  piece.confirms = confirms;
  // Only the server's own resize starts with REC_SIZE: it relays none from its peers.
  if (kind == Kind::kRecords && block->size() >= kSizeRecordBytes && RecordInt(block->data()) == REC_SIZE) {
    piece.width = RecordInt(block->data() + kTagBytes);
    piece.height = RecordInt(block->data() + kTagBytes + kIntBytes);
  }
  piece.block = std::move(block);
  Add(std::move(piece));
}

std::size_t COutgoingQueue::BacklogBytes() const {
  // m_nBytes excludes sent bytes but m_nPictureBytes counts whole pictures. With 300 of a
  // 1000-byte picture sent and a 50-byte block behind it, this gives 750 - (1000 - 300) = 50.
  const std::size_t sentOfPicture = !m_pieces.empty() && m_pieces.front().kind == Kind::kPicture ? m_nOffset : 0;
  return m_nBytes - (m_nPictureBytes - sentOfPicture);
}

void COutgoingQueue::Clear() {
  std::deque<Piece>().swap(m_pieces);
  m_nOffset = 0;
  m_nBytes = 0;
  m_nPictureBytes = 0;
  m_nKeptBytes = 0;
}

std::int64_t COutgoingQueue::DropBacklog() {
  std::int64_t confirms = 0;
  std::deque<Piece> kept;
  const bool begun = m_nOffset > 0;
  m_nBytes = 0;
  m_nPictureBytes = 0;
  m_nKeptBytes = 0;
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    Piece& piece = m_pieces[i];
    if ((i == 0 && begun) || piece.kind == Kind::kKept) {
      const std::size_t size = piece.Size();
      // The totals are rebuilt to the same rule as before: only m_nBytes leaves out the part
      // already sent.
      m_nBytes += size - (i == 0 ? m_nOffset : 0);
      if (piece.kind == Kind::kPicture) m_nPictureBytes += size;
      if (piece.kind == Kind::kKept) m_nKeptBytes += size;
      kept.push_back(std::move(piece));
      continue;
    }
    // A confirmation that has begun is kept above and still reaches the peer, so its count is not
    // added here.
    if (piece.kind == Kind::kConfirm) confirms += piece.confirms;
  }
  m_pieces.swap(kept);
  if (!begun) m_nOffset = 0;
  return confirms;
}

void COutgoingQueue::Consume(std::size_t count) {
  m_nBytes -= count;
  while (count > 0) {
    Piece& front = m_pieces.front();
    if (front.width >= 0) {
      // Begun is as good as sent: it will be finished whatever is dropped after it.
      m_nSentWidth = front.width;
      m_nSentHeight = front.height;
    }
    // One send may end several pieces: with 100 and 50 bytes queued, offset 30 and count 90, the
    // first takes 70 and the second is left at offset 20.
    const std::size_t left = front.Size() - m_nOffset;
    if (count < left) {
      m_nOffset += count;
      return;
    }
    count -= left;
    if (front.kind == Kind::kPicture) m_nPictureBytes -= front.Size();
    if (front.kind == Kind::kKept) m_nKeptBytes -= front.Size();
    m_pieces.pop_front();
    m_nOffset = 0;
  }
}

COutgoingQueue::Sent COutgoingQueue::WriteTo(int fd, std::size_t& written) {
  written = 0;
  iovec pieces[kMaxPieces];
  while (!m_pieces.empty()) {
    int filled = 0;
    std::size_t offset = m_nOffset;
    for (const Piece& piece : m_pieces) {
      if (filled == kMaxPieces) break;
      if (piece.greeting) {
        filled += piece.greeting->Gather(piece.start + offset, pieces + filled, kMaxPieces - filled);
      } else {
        pieces[filled++] = {const_cast<std::uint8_t*>(piece.block->data()) + offset, piece.block->size() - offset};
      }
      // Only the first piece can be partly sent; those after it start at their beginning.
      offset = 0;
    }
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = static_cast<std::size_t>(filled);
    // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that could end the
    // process.
    const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return Sent::kBlocked;
      return Sent::kFailed;
    }
    written += static_cast<std::size_t>(sent);
    Consume(static_cast<std::size_t>(sent));
  }
  return Sent::kAll;
}
