#pragma once
// What the server sent its participants during the last few seconds, as rectangles of
// cells, so that it can tell when a participant that speaks only the original records
// wrote cells it may not yet have seen change. Such a participant applies its own change
// at once and then, when the server had ordered another's change to the same cells
// first, applies that older one over its own; so it is sent the server's cells for the
// overlap right after its record. Sending the server's cells is always safe, so the log
// may cover more than was sent (a full log merges rectangles) but never less.
//
// The log is kept per sender, and a sender's rectangles are only ever merged with its
// own: a merge may widen what the others are told they were sent, never what the sender
// itself was sent. (A log shared by everyone had to forget who sent a merged rectangle,
// and then corrected every writer in a crowd, each correction keeping the next going.)
// A record is compared with the senders active in the window: no more than the peers it
// is relayed to. Guarded by the relay hub's lock.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/cell.h"

class CRecentChanges {
 public:
  using Clock = std::chrono::steady_clock;
  // Longer than any round trip a participant on a working connection takes.
  static constexpr int kWindowMs = 3000;
  // The most rectangles kept for one sender (or for one peer's corrections); past it the
  // oldest two become one that covers both.
  static constexpr std::size_t kPerSender = 16;

  CRecentChanges(std::int32_t width, std::int32_t height) : m_nWidth(width), m_nHeight(height) {}
  // The picture's new size: rows inserted from now on move the cells down to it.
  void SetSize(std::int32_t width, std::int32_t height) {
    m_nWidth = width;
    m_nHeight = height;
  }

  // Cells sent to every participant that joined before seq but sender (only == null;
  // a null sender is nobody, so everyone), or to only alone. An inserted row moves every
  // cell below it: it covers them all.
  void AddCells(Clock::time_point now, std::uint64_t seq, const CellRect& rect, const void* sender,
                const void* only = nullptr);
  void AddInsertRow(Clock::time_point now, std::uint64_t seq, std::int32_t row, const void* sender);

  // One record a peer wrote: rect, or for an inserted row (insert) the rows from rect's top
  // down, which it moves.
  struct Written {
    CellRect rect;
    bool insert;
  };
  // The records of one burst of peer (joined at joinSeq): the rectangles of the server's
  // cells peer must be sent after them, one a record that needs it, each within what its
  // record covered (or from there down, after an inserted row), never one around them all.
  std::vector<CellRect> Corrections(Clock::time_point now, const void* peer, std::uint64_t joinSeq,
                                    const std::vector<Written>& records);

  // A peer that left: nothing more is sent to it.
  void Forget(const void* peer);

 private:
  struct Entry {
    Clock::time_point time;
    std::uint64_t seq;
    CellRect rect;
    bool moves;  // an inserted row: the cells from rect down moved
  };
  // One sender's rectangles (or one peer's corrections), oldest first.
  class CLog {
   public:
    void Add(const Entry& entry);
    // Drops what is older than oldest; false once nothing is left.
    bool Expire(Clock::time_point oldest);
    bool Meets(const CellRect& rect) const;
    // What of rect was sent by entries numbered after joinSeq (all of them: joinSeq 0).
    void Collect(const CellRect& rect, std::uint64_t joinSeq, std::optional<CellRect>& out, bool& moved) const;
    const void* key = nullptr;

   private:
    void Rebox();
    std::array<Entry, kPerSender> m_entries{};
    std::size_t m_nCount = 0;
    CellRect m_box{};  // around every entry: most senders are passed over by this alone
  };
  // The log of key in logs, made if needed.
  static CLog& LogOf(std::vector<CLog>& logs, std::unordered_map<const void*, std::size_t>& index, const void* key);
  static void Remove(std::vector<CLog>& logs, std::unordered_map<const void*, std::size_t>& index, std::size_t at);
  static void Sweep(std::vector<CLog>& logs, std::unordered_map<const void*, std::size_t>& index,
                    Clock::time_point oldest);
  static constexpr std::uint64_t kSweepEvery = 1024;
  void Add(Clock::time_point now, std::uint64_t seq, const CellRect& rect, bool moves, const void* sender,
           const void* only);

  std::int32_t m_nWidth;
  std::int32_t m_nHeight;
  std::uint64_t m_nAdds = 0;
  std::vector<CLog> m_bySender;  // sent to all but the sender
  std::unordered_map<const void*, std::size_t> m_senderIndex;
  std::vector<CLog> m_toOne;  // corrections, sent to that peer alone
  std::unordered_map<const void*, std::size_t> m_oneIndex;
  std::vector<std::pair<const CLog*, std::uint64_t>> m_candidates;  // Corrections' own, kept for its memory
};
