#pragma once
// A newcomer's greeting, encoded once and shared read-only by every connection that is
// sending it: REC_SIZE, then the REC_CELLS of the whole picture, whose cells are the
// picture's own rows (held, not copied). Each connection keeps only its offset into it.

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CCellGrid;

class CGreeting {
 public:
  using Row = std::shared_ptr<const std::uint8_t[]>;

  // rows: height rows of 2 x width bytes each, as the cells travel.
  CGreeting(std::int32_t width, std::int32_t height, std::vector<Row> rows);

  std::size_t Size() const { return m_nSize; }
  std::int32_t Width() const { return m_nWidth; }
  std::int32_t Height() const { return static_cast<std::int32_t>(m_rows.size()); }
  // The picture's cells into grid, resized to it.
  void CopyTo(CCellGrid& grid) const;

  // Up to max pieces of the bytes from offset on, in order; answers how many it filled.
  int Gather(std::size_t offset, iovec* pieces, int max) const;
  // Every byte, Size() of them, into out: for whoever needs the greeting in one piece.
  void CopyBytes(std::uint8_t* out) const;

 private:
  std::int32_t m_nWidth;
  std::uint8_t m_header[32];  // REC_SIZE and the header of the REC_CELLS
  std::size_t m_nRowBytes;
  std::size_t m_nSize;
  std::vector<Row> m_rows;
};
