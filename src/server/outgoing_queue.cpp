/*
 * Sends one connection's waiting greeting and blocks with gathered writes. The push methods append
 * pieces and add their sizes to the byte count; WriteTo points iovecs at the front pieces, and
 * Consume takes off what the system accepted, so a short write resumes inside the first piece.
 */
#include "server/outgoing_queue.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

#include "server/greeting.h"

namespace {
// Pieces handed to one sendmsg: enough for a few hundred KB of relayed blocks or rows.
constexpr int kMaxPieces = 64;
}  // namespace

std::size_t COutgoingQueue::Piece::Size() const { return greeting ? greeting->Size() : block->size(); }

void COutgoingQueue::PushGreeting(std::shared_ptr<const CGreeting> greeting) {
  // An empty piece left alone in the queue would keep WriteTo looping: sendmsg would send 0 bytes
  // and Consume(0) pops nothing.
  if (!greeting || greeting->Size() == 0) return;
  m_nBytes += greeting->Size();
  m_pieces.push_back(Piece{std::move(greeting), nullptr});
}

void COutgoingQueue::Push(Block block) {
  if (!block || block->empty()) return;
  m_nBytes += block->size();
  m_pieces.push_back(Piece{nullptr, std::move(block)});
}

void COutgoingQueue::Clear() {
  std::deque<Piece>().swap(m_pieces);
  m_nOffset = 0;
  m_nBytes = 0;
}

// count must not exceed m_nBytes. With pieces of 100 and 50 bytes and an offset of 30, consuming
// 90 pops the first (70 were left) and leaves the offset at 20 in the second.
void COutgoingQueue::Consume(std::size_t count) {
  m_nBytes -= count;
  while (count > 0) {
    const std::size_t left = m_pieces.front().Size() - m_nOffset;
    if (count < left) {
      m_nOffset += count;
      return;
    }
    count -= left;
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
        filled += piece.greeting->Gather(offset, pieces + filled, kMaxPieces - filled);
      } else {
        pieces[filled++] = {const_cast<std::uint8_t*>(piece.block->data()) + offset, piece.block->size() - offset};
      }
      // Only the first piece can be partly sent.
      offset = 0;
    }
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = static_cast<std::size_t>(filled);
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
