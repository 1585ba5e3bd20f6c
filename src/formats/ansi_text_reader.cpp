/*
 * Turns a byte stream into a grid of cells through a small state machine. Take sends each byte to
 * Text or SequenceByte according to m_state; text ends up in Byte and Put, a completed sequence in
 * Execute. Both paths share the cursor, the pen and m_fullRow, which holds back the move to the
 * next row after a character in the last column. Cells grow by whole rows when a character is put,
 * so cursor moves alone add none.
 */
#include "formats/ansi_text_reader.h"

#include <algorithm>
#include <utility>

#include "formats/file_format.h"

namespace {

constexpr int kTabStop = 8;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEndOfText = 26;
// Numbers stop growing here, far beyond any picture, so nothing overflows.
constexpr int kMaxParamValue = 1 << 24;

}  // namespace

// Brightness is added before the swap, so inverse moves it along with the colour: 1, 31 and 44
// give fg 12 and bg 1, attribute 0x1C, and 7 on top makes it 0xC1.
int CAnsiTextReader::Pen::Attribute() const {
  int f = fg | (bold ? 8 : 0);
  int b = bg | (blink ? 8 : 0);
  if (inverse) std::swap(f, b);
  return (b << 4) | f;
}

void CAnsiTextReader::Pen::Select(int p) {
  if (p == 0) *this = Pen();
  else if (p == 1) bold = true;
  else if (p == 5) blink = true;
  else if (p == 7) inverse = true;
  else if (p == 22) bold = false;
  else if (p == 25) blink = false;
  else if (p == 27) inverse = false;
  else if (p >= 30 && p <= 37) fg = kAnsiToPc[static_cast<std::size_t>(p - 30)];
  else if (p == 39) fg = 7;
  else if (p >= 40 && p <= 47) bg = kAnsiToPc[static_cast<std::size_t>(p - 40)];
  else if (p == 49) bg = 0;
  else if (p >= 90 && p <= 97) fg = 8 + kAnsiToPc[static_cast<std::size_t>(p - 90)];
  else if (p >= 100 && p <= 107) bg = 8 + kAnsiToPc[static_cast<std::size_t>(p - 100)];
  // Everything else (underline, fonts, 256 colours ...) has no cell to show it.
}

// The width must be at least 1 because it divides kMaxCells; one wider than kMaxCells still gets
// one row.
CAnsiTextReader::CAnsiTextReader(int width, LastColumn lastColumn)
    : m_width(width),
      m_maxRows(static_cast<int>(std::max<std::int64_t>(1, CFileFormat::kMaxCells / width))),
      m_lastColumn(lastColumn) {}

// Before the first character this is 1 while Cells() is still empty.
int CAnsiTextReader::Height() const { return std::max(1, m_height); }

bool CAnsiTextReader::Take(std::uint8_t b) {
  switch (m_state) {
    case State::kEnded:
      return false;
    case State::kEscape:
      if (b == '[') {
        m_count = 0;
        m_any = false;
        m_value = 0;
        m_hasValue = false;
        m_state = State::kSequence;
        return true;
      }
      // The state is reset before Text sees the byte, so a second ESC can open a sequence of its
      // own.
      m_state = State::kText;  // a lone ESC is dropped, the byte after it counts
      break;
    case State::kSequence:
      if (SequenceByte(b)) return true;
      m_state = State::kText;  // a control or high byte breaks the sequence off and counts
      break;
    case State::kText:
      break;
  }
  return Text(b);
}

// Ask before Take gets the same byte, since Take clears m_fullRow on a line end.
bool CAnsiTextReader::Differs(std::uint8_t b) const {
  // Whatever state it meets, a line end is drawn as text.
  return m_fullRow && m_state != State::kEnded && (b == '\r' || b == '\n');
}

bool CAnsiTextReader::Text(std::uint8_t b) {
  if (b == kEndOfText) {
    m_state = State::kEnded;
    return false;
  }
  if (b == kEsc) m_state = State::kEscape;
  else Byte(b);
  return true;
}

bool CAnsiTextReader::SequenceByte(std::uint8_t b) {
  if (b >= '0' && b <= '9') {
    m_value = std::min(kMaxParamValue, m_value * 10 + (b - '0'));
    m_hasValue = true;
    m_any = true;
  } else if (b == ';') {
    // An omitted number is kept as -1, so 1;;3 gives 1, -1, 3. The count may run past the array
    // here; it is cut back at the final byte.
    if (m_count < kMaxParams) m_params[m_count] = m_hasValue ? m_value : -1;
    ++m_count;
    m_value = 0;
    m_hasValue = false;
    m_any = true;
  } else if (b >= 0x20 && b <= 0x3F) {
    // private markers (?, =, <, >) and intermediates: read and ignored
  } else if (b >= 0x40 && b <= 0x7E) {
    // Without a digit or separator the count stays 0, which Execute tells apart from a parameter
    // given as 0.
    if (m_any) {
      if (m_count < kMaxParams) m_params[m_count] = m_hasValue ? m_value : -1;
      ++m_count;
    }
    // More parameters than any drawing uses are read and dropped.
    m_count = std::min(m_count, kMaxParams);
    m_state = State::kText;
    Execute(b);
  } else {
    return false;
  }
  return true;
}

int CAnsiTextReader::Param(int i, int fallback) const {
  // Zero counts as omitted, so a move by 0 goes one cell.
  return i < m_count && m_params[i] > 0 ? m_params[i] : fallback;
}

void CAnsiTextReader::Execute(std::uint8_t final) {
  if (final == 'm') {
    // Colours return before CarryOn, so a full row stays pending and a line end after them is
    // still handled as one right after the last column.
    if (m_count == 0) m_pen.Select(0);
    for (int i = 0; i < m_count; ++i) m_pen.Select(std::max(0, m_params[i]));
    return;
  }
  // Every other sequence starts where the cursor is once it has left a full row.
  CarryOn();
  const int w = m_width;
  // The cursor may go one row past the last allowed, where a character is refused.
  const int lastRow = m_maxRows;
  switch (final) {
    case 'A':
      m_row = std::max(0, m_row - Param(0, 1));
      break;
    case 'B':
      m_row = static_cast<int>(std::min<std::int64_t>(lastRow, std::int64_t{m_row} + Param(0, 1)));
      break;
    case 'C':
      m_col = static_cast<int>(std::min<std::int64_t>(w - 1, std::int64_t{m_col} + Param(0, 1)));
      break;
    case 'D':
      m_col = std::max(0, m_col - Param(0, 1));
      break;
    case 'H':
    case 'f':
      // Positions count from 1 and Param gives at least 1 here, so neither goes negative: 5;10 is
      // row 4, column 9.
      m_row = std::min(lastRow, Param(0, 1) - 1);
      m_col = std::min(w - 1, Param(1, 1) - 1);
      break;
    case 'J': {
      const int mode = m_count > 0 ? std::max(0, m_params[0]) : 0;
      const cell blank = MakeCell(m_pen.Attribute(), ' ');
      if (mode == 0) Erase(m_col, m_row, 0, m_maxRows, blank);
      else if (mode == 1) Erase(0, 0, m_col + 1, m_row, blank);
      else if (mode == 2) {
        Erase(0, 0, 0, m_maxRows, blank);
        m_col = 0;
        m_row = 0;
      }
      break;
    }
    case 'K': {
      const int mode = m_count > 0 ? std::max(0, m_params[0]) : 0;
      const cell blank = MakeCell(m_pen.Attribute(), ' ');
      if (mode == 0) Erase(m_col, m_row, w, m_row, blank);
      else if (mode == 1) Erase(0, m_row, m_col + 1, m_row, blank);
      else if (mode == 2) Erase(0, m_row, w, m_row, blank);
      break;
    }
    case 's':
      m_savedCol = m_col;
      m_savedRow = m_row;
      break;
    case 'u':
      m_col = m_savedCol;
      m_row = m_savedRow;
      break;
    default:
      break;  // modes and the rest change no cell
  }
}

void CAnsiTextReader::CarryOn() {
  if (!m_fullRow) return;
  m_fullRow = false;
  ++m_rowsCarriedOn;
  NextRow();
}

void CAnsiTextReader::NextRow() {
  // The row stops at m_maxRows, where Byte refuses characters, however many line ends follow.
  if (m_row < m_maxRows) ++m_row;
  m_col = 0;
}

void CAnsiTextReader::Byte(std::uint8_t b) {
  // With row 0 full, CR LF ends on row 2 under kWrapsAtOnce and on row 1 otherwise. Until then
  // m_col equals m_width, which the CR or LF below sets to 0.
  if ((b == '\r' || b == '\n') && m_fullRow) {
    m_fullRow = false;
    if (m_lastColumn == LastColumn::kWrapsAtOnce) NextRow();
  }
  switch (b) {
    case '\r':
      m_col = 0;
      return;
    case '\n':
      NextRow();
      return;
    case '\t':
      CarryOn();
      // Column 3 goes to 8 and 8 to 16; at width 80, column 75 stops at 79. The cells passed over
      // keep their content.
      m_col = std::min(m_width - 1, (m_col / kTabStop + 1) * kTabStop);
      return;
    default:
      break;
  }
  // Every other byte, control codes included, is a glyph.
  CarryOn();
  if (m_row >= m_maxRows) {
    m_pastLimit = true;
    return;
  }
  Put(m_col, m_row, MakeCell(m_pen.Attribute(), b));
  if (++m_col >= m_width) m_fullRow = true;
}

void CAnsiTextReader::Put(int x, int y, cell value) {
  // Rows skipped by cursor moves are filled with blanks, and the size stays a multiple of the
  // width, as Erase's clipping relies on.
  const std::size_t need = (static_cast<std::size_t>(y) + 1) * m_width;
  if (m_cells.size() < need) m_cells.resize(need, kBlankCell);
  m_cells[static_cast<std::size_t>(y) * m_width + x] = value;
  m_height = std::max(m_height, y + 1);
}

void CAnsiTextReader::Erase(int x0, int y0, int x1, int y1, cell value) {
  const std::int64_t from = std::int64_t{y0} * m_width + x0;
  // A cursor below the rows that exist puts from at or past to, and the loop does nothing.
  const std::int64_t to = std::min<std::int64_t>(std::int64_t{y1} * m_width + x1, m_cells.size());
  for (std::int64_t i = from; i < to; ++i) m_cells[static_cast<std::size_t>(i)] = value;
}
