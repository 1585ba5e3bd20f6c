/*
 * Presents a whole picture as one run of record bytes, a fixed header and then the rows, while
 * each row stays in its own block. Gather describes any remaining part of that run for a scattered
 * write; the two copying methods produce flat bytes or a grid from the same rows.
 */
#include "server/greeting.h"

#include <cstring>

#include "model/cell_grid.h"
#include "records/record_encoder.h"
#include "records/records.h"

static_assert(kSizeRecordBytes + kCellsHeaderBytes == 32, "the greeting's header");

// The header states height, but the size and the copies go by the number of rows, so the two must
// agree. An 80 x 200 picture makes 32 + 160 * 200 = 32032 bytes.
CGreeting::CGreeting(std::int32_t width, std::int32_t height, std::vector<Row> rows)
    : m_nWidth(width), m_nRowBytes(std::size_t{kCellBytes} * static_cast<std::size_t>(width)), m_rows(std::move(rows)) {
  std::vector<std::uint8_t> header;
  CRecordEncoder::AppendSize(header, width, height);
  CRecordEncoder::AppendCellsHeader(header, CellRect{0, 0, width, height});
  std::memcpy(m_header, header.data(), sizeof m_header);
  m_nSize = sizeof m_header + m_nRowBytes * m_rows.size();
}

// Resumes wherever the last write stopped: at width 80, offset 200 is 168 bytes into the rows, so
// row 1 from byte 8, a first piece of 152 bytes. The pieces point into this object, which must
// outlive their use.
int CGreeting::Gather(std::size_t offset, iovec* pieces, int max) const {
  int filled = 0;
  if (offset < sizeof m_header && filled < max) {
    pieces[filled++] = {const_cast<std::uint8_t*>(m_header) + offset, sizeof m_header - offset};
    offset = sizeof m_header;
  }
  // A picture without columns is its header alone, and the divisions below need a nonzero row
  // size.
  if (m_nRowBytes == 0) return filled;
  std::size_t row = (offset - sizeof m_header) / m_nRowBytes;
  std::size_t within = (offset - sizeof m_header) % m_nRowBytes;
  for (; row < m_rows.size() && filled < max; ++row, within = 0)
    pieces[filled++] = {const_cast<std::uint8_t*>(m_rows[row].get()) + within, m_nRowBytes - within};
  return filled;
}

void CGreeting::CopyBytes(std::uint8_t* out) const {
  std::memcpy(out, m_header, sizeof m_header);
  out += sizeof m_header;
  if (m_nRowBytes == 0) return;
  for (const Row& row : m_rows) {
    std::memcpy(out, row.get(), m_nRowBytes);
    out += m_nRowBytes;
  }
}

void CGreeting::CopyTo(CCellGrid& grid) const {
  const int height = static_cast<int>(m_rows.size());
  if (grid.width != m_nWidth || grid.height != height) grid.Resize(m_nWidth, height);
  std::vector<cell> cells(static_cast<std::size_t>(m_nWidth));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* p = m_rows[static_cast<std::size_t>(y)].get();
    // The low byte comes first here, the reverse of a picture file's order.
    for (int x = 0; x < m_nWidth; ++x) cells[static_cast<std::size_t>(x)] = MakeCell(p[2 * x], p[2 * x + 1]);
    grid.PutRow(0, y, cells.data(), m_nWidth);
  }
}
