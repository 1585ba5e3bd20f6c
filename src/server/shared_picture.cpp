/*
 * Holds the picture as one shared byte array per row, attribute then character for each cell.
 * Greeting hands out the row pointers and caches the result; a change drops that cache first.
 * StoreRows reaches its rows through Writable, which copies a row that is still shared, while
 * InsertGridRow and Resize put new rows in place and leave the old arrays untouched. A greeting
 * already handed out therefore keeps the picture it was made from.
 */
#include "server/shared_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/cell_grid.h"
#include "records/record_encoder.h"
#include "records/row_digests.h"
#include "records/records.h"
#include "server/greeting.h"

CSharedPicture::CSharedPicture(const CCellGrid& source) : m_nWidth(source.width), m_nHeight(source.height) {
  m_rows.reserve(static_cast<std::size_t>(m_nHeight));
  std::vector<cell> cells(static_cast<std::size_t>(m_nWidth));
  for (int y = 0; y < m_nHeight; ++y) {
    Row row = BlankRow();
    source.GetRow(0, y, cells.data(), m_nWidth);
    for (int x = 0; x < m_nWidth; ++x) {
      row[2 * x] = static_cast<std::uint8_t>(CellAttribute(cells[x]));
      row[2 * x + 1] = static_cast<std::uint8_t>(CellCharacter(cells[x]));
    }
    m_rows.push_back(std::move(row));
  }
}

CSharedPicture::~CSharedPicture() = default;

// The array comes uninitialised, so the loop has to set both bytes of each cell.
CSharedPicture::Row CSharedPicture::BlankRow() const {
  Row row = std::make_shared_for_overwrite<std::uint8_t[]>(std::size_t{kCellBytes} * m_nWidth);
  for (int x = 0; x < m_nWidth; ++x) {
    row[2 * x] = static_cast<std::uint8_t>(kBlankAttribute);
    row[2 * x + 1] = static_cast<std::uint8_t>(kBlankCharacter);
  }
  return row;
}

std::shared_ptr<const CGreeting> CSharedPicture::Greeting() {
  if (!m_greeting) {
    m_greeting = std::make_shared<const CGreeting>(
        m_nWidth, m_nHeight, std::vector<CGreeting::Row>(m_rows.begin(), m_rows.end()));
  }
  return m_greeting;
}

std::uint8_t* CSharedPicture::Writable(int y) {
  // Dropped before the use count is read: if nobody else holds the greeting, its rows are released
  // here and the row below needs no copy.
  m_greeting.reset();
  Row& row = m_rows[static_cast<std::size_t>(y)];
  // Only this picture and its greetings hold rows, and only this picture makes more
  // holders: a row held once stays ours alone.
  if (row.use_count() > 1) {
    Row copy = std::make_shared_for_overwrite<std::uint8_t[]>(std::size_t{kCellBytes} * m_nWidth);
    std::memcpy(copy.get(), row.get(), std::size_t{kCellBytes} * m_nWidth);
    row = std::move(copy);
  }
  return row.get();
}

namespace {

// A row holds the cells' own bytes, so a run is one copy; one this short, most often the
// one cell of a keystroke, is quicker written than handed to memcpy.
constexpr int kShortRun = 8;

}  // namespace

void CSharedPicture::StoreRows(CellRect onGrid, const cell* cells, std::int64_t stride) {
  const int count = onGrid.right - onGrid.left;
  for (int y = onGrid.top; y < onGrid.bottom; ++y, cells += stride) {
    std::uint8_t* p = Writable(y) + std::size_t{kCellBytes} * onGrid.left;
    // On a little-endian machine a cell lies in memory as a row keeps it, low byte (attribute)
    // first. Elsewhere the bytes must be taken apart one cell at a time.
    if (std::endian::native == std::endian::little && count > kShortRun) {
      std::memcpy(p, cells, std::size_t{kCellBytes} * count);
      continue;
    }
    for (int i = 0; i < count; ++i) {
      *p++ = static_cast<std::uint8_t>(CellAttribute(cells[i]));
      *p++ = static_cast<std::uint8_t>(CellCharacter(cells[i]));
    }
  }
}

// Moves pointers, not cells, and the height stays: with 25 rows and row 3, rows 3 to 23 become 4
// to 24 and the old row 24 drops out. row must lie inside the picture.
void CSharedPicture::InsertGridRow(std::int32_t row) {
  m_greeting.reset();
  std::move_backward(m_rows.begin() + row, m_rows.end() - 1, m_rows.end());
  m_rows[static_cast<std::size_t>(row)] = BlankRow();
}

void CSharedPicture::AppendCells(std::vector<std::uint8_t>& out, const CellRect& rect) const {
  CRecordEncoder::AppendCells(out, rect, [this](int x, int y) {
    // Attribute 0x07 and character 0x41 give the cell 0x4107.
    const std::uint8_t* p = m_rows[static_cast<std::size_t>(y)].get() + 2 * x;
    return static_cast<cell>(p[0] | (p[1] << 8));
  });
}

std::uint64_t CSharedPicture::RowsDigest(std::int32_t top, std::int32_t bottom) const {
  std::uint64_t digest = CRowDigests::kStart;
  for (std::int32_t y = std::max(top, 0); y < std::min(bottom, m_nHeight); ++y)
    digest = CRowDigests::Add(digest, m_rows[static_cast<std::size_t>(y)].get(), std::size_t{kCellBytes} * m_nWidth);
  return digest;
}

void CSharedPicture::Resize(std::int32_t width, std::int32_t height) {
  m_greeting.reset();
  const std::int32_t oldWidth = m_nWidth;
  // Set before the loop because BlankRow makes rows of m_nWidth. m_nHeight keeps the old height
  // until the end, as the loop needs it to tell which rows exist to copy from.
  m_nWidth = width;
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    Row row = BlankRow();
    if (y < m_nHeight)
      std::memcpy(row.get(), m_rows[static_cast<std::size_t>(y)].get(),
                  std::size_t{kCellBytes} * static_cast<std::size_t>(std::min(oldWidth, width)));
    rows.push_back(std::move(row));
  }
  m_rows = std::move(rows);
  m_nHeight = height;
}

bool CSharedPicture::ResizeGrid(std::int32_t width, std::int32_t height) {
  Resize(width, height);
  return true;
}
