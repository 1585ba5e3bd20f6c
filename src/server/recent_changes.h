#pragma once
// What the server sent its participants during the last few seconds, as rectangles of
// cells, so that it can tell when a participant that speaks only the original records
// wrote cells it may not yet have seen change. Such a participant applies its own change
// at once and then, when the server had ordered another's change to the same cells
// first, applies that older one over its own; so it is sent the server's cells for the
// overlap right after its record. Sending the server's cells is always safe, so the log
// may cover more than was sent (rectangles are merged when it is full) but never less.
// Guarded by the relay hub's lock.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "model/cell.h"

class CRecentChanges {
 public:
  using Clock = std::chrono::steady_clock;
  // Longer than any round trip a participant on a working connection takes.
  static constexpr int kWindowMs = 3000;
  // The most rectangles kept; past it the oldest two become one that covers both.
  static constexpr std::size_t kMaxEntries = 64;
  // How many of the newest rectangles a new one is compared with, to be merged into.
  static constexpr std::size_t kRecentLook = 32;

  CRecentChanges(std::int32_t width, std::int32_t height) : m_nWidth(width), m_nHeight(height) {}
  // The picture's new size: rows inserted from now on move the cells down to it.
  void SetSize(std::int32_t width, std::int32_t height) {
    m_nWidth = width;
    m_nHeight = height;
  }

  // Cells sent to every participant that joined before seq but sender (only == null), or
  // to only alone. An inserted row moves every cell below it: it covers them all.
  void AddCells(Clock::time_point now, std::uint64_t seq, const CellRect& rect, const void* sender,
                const void* only = nullptr);
  void AddInsertRow(Clock::time_point now, std::uint64_t seq, std::int32_t row, const void* sender);

  // A record of peer (joined at joinSeq) covering rect (its own inserted row covers the
  // rows it moves: insert true): the rectangle of the server's cells peer must be sent,
  // if any.
  std::optional<CellRect> Correction(Clock::time_point now, const void* peer, std::uint64_t joinSeq,
                                     const CellRect& rect, bool insert);

 private:
  struct Entry {
    Clock::time_point time;
    std::uint64_t seq;
    CellRect rect;
    bool moves;  // an inserted row: the cells from rect down moved
    const void* sender;
    const void* only;
  };
  void Add(const Entry& entry);
  void Expire(Clock::time_point now);

  std::int32_t m_nWidth;
  std::int32_t m_nHeight;
  std::deque<Entry> m_entries;
};
