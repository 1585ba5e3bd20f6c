#include "formats/ansi_text_format.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "base/file.h"
#include "formats/byte_reader.h"
#include "formats/byte_stream.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kTabStop = 8;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEndOfText = 26;
// More parameters than any drawing uses are read and dropped; numbers stop growing here,
// far beyond any picture, so nothing overflows.
constexpr int kMaxParams = 16;
constexpr int kMaxParamValue = 1 << 24;

// ANSI colour order (red before blue) against the PC's attribute order; the exchange is
// its own inverse.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The text being drawn: rows are added as the cursor reaches them, never beyond maxRows.
class CTextCanvas {
 public:
  explicit CTextCanvas(int width)
      : m_width(width), m_maxRows(static_cast<int>(std::max<std::int64_t>(1, CFileFormat::kMaxCells / width))) {}

  int Width() const { return m_width; }
  int MaxRows() const { return m_maxRows; }
  // Down to the last row the text drew on (line ends after it add nothing); at least one.
  int Height() const { return std::max(1, m_height); }
  const std::vector<cell>& Cells() const { return m_cells; }

  void Put(int x, int y, cell value) {
    Ensure(y);
    m_cells[static_cast<std::size_t>(y) * m_width + x] = value;
    m_height = std::max(m_height, y + 1);
  }
  // Blanks the cells from (x0, y0) up to but not including (x1, y1), in reading order;
  // only rows that exist are touched.
  void Erase(int x0, int y0, int x1, int y1, cell value) {
    const std::int64_t from = std::int64_t{y0} * m_width + x0;
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{y1} * m_width + x1, m_cells.size());
    for (std::int64_t i = from; i < to; ++i) m_cells[static_cast<std::size_t>(i)] = value;
  }

 private:
  void Ensure(int y) {
    const std::size_t need = (static_cast<std::size_t>(y) + 1) * m_width;
    if (m_cells.size() < need) m_cells.resize(need, kBlankCell);
  }

  int m_width;
  int m_maxRows;
  int m_height = 0;
  std::vector<cell> m_cells;
};

// The state a terminal keeps while it draws.
struct Pen {
  int fg = 7;  // 0-15: 30-37 give 0-7, 90-97 give 8-15
  int bg = 0;
  bool bold = false;
  bool blink = false;  // drawn as a bright background (iCE colours)
  bool inverse = false;

  int Attribute() const {
    int f = fg | (bold ? 8 : 0);
    int b = bg | (blink ? 8 : 0);
    if (inverse) std::swap(f, b);
    return (b << 4) | f;
  }
  void Select(int p) {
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
};

class CTextReader {
 public:
  explicit CTextReader(int width) : m_canvas(width) {}

  CTextCanvas& Canvas() { return m_canvas; }
  // A character fell below the last row a picture may have: the text is no picture.
  bool DrewPastLimit() const { return m_pastLimit; }

  void Read(CByteReader& in) {
    std::uint8_t b = 0;
    bool pending = false;  // b already holds the next byte
    while (pending || in.Next(b)) {
      pending = false;
      if (b == kEndOfText) return;
      if (b == kEsc) {
        if (!in.Next(b)) return;
        if (b != '[') {
          pending = true;  // a lone ESC is dropped, the byte after it counts
          continue;
        }
        pending = ReadSequence(in, b);
        continue;
      }
      Byte(b);
    }
  }

 private:
  // After ESC [: parameters, then the final byte. Returns true when it stopped at a
  // byte that is no part of a sequence, left in b for the caller.
  bool ReadSequence(CByteReader& in, std::uint8_t& b) {
    int params[kMaxParams] = {};
    int count = 0;
    bool any = false;  // a digit or separator was seen
    int value = 0;
    bool hasValue = false;
    while (in.Next(b)) {
      if (b >= '0' && b <= '9') {
        value = std::min(kMaxParamValue, value * 10 + (b - '0'));
        hasValue = true;
        any = true;
      } else if (b == ';') {
        if (count < kMaxParams) params[count] = hasValue ? value : -1;
        ++count;
        value = 0;
        hasValue = false;
        any = true;
      } else if (b >= 0x20 && b <= 0x3F) {
        // private markers (?, =, <, >) and intermediates: read and ignored
      } else if (b >= 0x40 && b <= 0x7E) {
        if (any) {
          if (count < kMaxParams) params[count] = hasValue ? value : -1;
          ++count;
        }
        Execute(b, params, std::min(count, kMaxParams));
        return false;
      } else {
        return true;  // a control or high byte breaks the sequence off
      }
    }
    return false;
  }

  static int Param(const int* params, int count, int i, int fallback) {
    return i < count && params[i] > 0 ? params[i] : fallback;
  }

  void Execute(std::uint8_t final, const int* params, int count) {
    const int w = m_canvas.Width();
    // The cursor may go one row past the last allowed, where a character is refused.
    const int lastRow = m_canvas.MaxRows();
    switch (final) {
      case 'm':
        if (count == 0) m_pen.Select(0);
        for (int i = 0; i < count; ++i) m_pen.Select(std::max(0, params[i]));
        break;
      case 'A':
        m_row = std::max(0, m_row - Param(params, count, 0, 1));
        break;
      case 'B':
        m_row = static_cast<int>(std::min<std::int64_t>(lastRow, std::int64_t{m_row} + Param(params, count, 0, 1)));
        break;
      case 'C':
        m_col = static_cast<int>(std::min<std::int64_t>(w - 1, std::int64_t{m_col} + Param(params, count, 0, 1)));
        break;
      case 'D':
        m_col = std::max(0, m_col - Param(params, count, 0, 1));
        break;
      case 'H':
      case 'f':
        m_row = std::min(lastRow, Param(params, count, 0, 1) - 1);
        m_col = std::min(w - 1, Param(params, count, 1, 1) - 1);
        break;
      case 'J': {
        const int mode = count > 0 ? std::max(0, params[0]) : 0;
        const cell blank = MakeCell(m_pen.Attribute(), ' ');
        if (mode == 0) m_canvas.Erase(m_col, m_row, 0, m_canvas.MaxRows(), blank);
        else if (mode == 1) m_canvas.Erase(0, 0, m_col + 1, m_row, blank);
        else if (mode == 2) {
          m_canvas.Erase(0, 0, 0, m_canvas.MaxRows(), blank);
          m_col = 0;
          m_row = 0;
        }
        break;
      }
      case 'K': {
        const int mode = count > 0 ? std::max(0, params[0]) : 0;
        const cell blank = MakeCell(m_pen.Attribute(), ' ');
        if (mode == 0) m_canvas.Erase(m_col, m_row, w, m_row, blank);
        else if (mode == 1) m_canvas.Erase(0, m_row, m_col + 1, m_row, blank);
        else if (mode == 2) m_canvas.Erase(0, m_row, w, m_row, blank);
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

  void NextRow() {
    if (m_row < m_canvas.MaxRows()) ++m_row;
    m_col = 0;
  }

  void Byte(std::uint8_t b) {
    switch (b) {
      case '\r':
        m_col = 0;
        return;
      case '\n':
        NextRow();
        return;
      case '\t':
        m_col = std::min(m_canvas.Width() - 1, (m_col / kTabStop + 1) * kTabStop);
        return;
      default:
        break;
    }
    // Every other byte, control codes included, is a glyph.
    if (m_row >= m_canvas.MaxRows()) {
      m_pastLimit = true;
      return;
    }
    m_canvas.Put(m_col, m_row, MakeCell(m_pen.Attribute(), b));
    if (++m_col >= m_canvas.Width()) NextRow();
  }

  CTextCanvas m_canvas;
  Pen m_pen;
  int m_col = 0;
  int m_row = 0;
  int m_savedCol = 0;
  int m_savedRow = 0;
  bool m_pastLimit = false;
};

// Emits the fewest SGR parameters that take the terminal from its colours to attr.
class CTextWriter {
 public:
  explicit CTextWriter(CByteStream& out) : m_out(out) {}

  bool Text(const char* text) {
    for (const char* p = text; *p; ++p)
      if (!Put(static_cast<std::uint8_t>(*p))) return false;
    return true;
  }
  bool Put(std::uint8_t b) {
    if (!m_ok) return false;
    m_ok = m_out.WriteByte(b) != 0;
    ++m_written;
    return m_ok;
  }
  std::uint32_t Written() const { return m_written; }

  bool Colour(int attr) {
    const int f = attr & 15;
    const int b = attr >> 4;
    if (f == m_fg && b == m_bg) return true;
    std::string sgr;
    auto add = [&sgr](int p) {
      if (!sgr.empty()) sgr += ';';
      sgr += std::to_string(p);
    };
    // Bright parts can only be switched off by a reset, which the oldest readers know.
    if ((m_fg >= 8 && f < 8) || (m_bg >= 8 && b < 8)) {
      add(0);
      m_fg = 7;
      m_bg = 0;
    }
    if (f >= 8 && m_fg < 8) add(1);
    if (b >= 8 && m_bg < 8) add(5);
    if ((f & 7) != (m_fg & 7)) add(30 + kAnsiToPc[static_cast<std::size_t>(f & 7)]);
    if ((b & 7) != (m_bg & 7)) add(40 + kAnsiToPc[static_cast<std::size_t>(b & 7)]);
    m_fg = f;
    m_bg = b;
    return Text("\x1b[") && Text(sgr.c_str()) && Put('m');
  }

 private:
  CByteStream& m_out;
  bool m_ok = true;
  std::uint32_t m_written = 0;
  int m_fg = 7;
  int m_bg = 0;
};

}  // namespace

CAnsiTextFormat::CAnsiTextFormat() : CDescribedFormat("Ansi", 4) {}

CAnsiTextFormat::~CAnsiTextFormat() = default;

std::uint8_t CAnsiTextFormat::StandIn(std::uint8_t character) {
  switch (character) {
    case '\t': return 'o';   // a ring
    case '\n': return 8;     // the inverse bullet beside the inverse ring
    case '\r': return 14;    // the double note for the single
    case kEndOfText: return 16;  // right-pointing triangle for the arrow
    case kEsc: return 17;    // left-pointing triangle for the arrow
    default: return 0;
  }
}

bool CAnsiTextFormat::DescribedBy(const CSauceRecord& sauce) {
  return sauce.dataType == CSauceRecord::kCharacter &&
         (sauce.fileType == CSauceRecord::kAscii || sauce.fileType == CSauceRecord::kAnsi);
}

BOOL CAnsiTextFormat::LoadData(CFile& file, CByteStream& data, std::vector<CPicture*>& pictures,
                               CScreenMode& screenMode) {
  const int sauceWidth = sauce.dataType == CSauceRecord::kCharacter ? sauce.Width() : 0;
  CTextReader reader(sauceWidth > 0 ? sauceWidth : kDefaultWidth);
  CByteReader in(data);
  reader.Read(in);

  const CTextCanvas& canvas = reader.Canvas();
  if (reader.DrewPastLimit()) return RefuseSize(file, canvas.Width(), std::int64_t{canvas.MaxRows()} + 1, error);
  const int width = canvas.Width();
  const int height = canvas.Height();
  if (pictures.empty()) {
    auto picture = std::make_unique<CPicture>(screenMode, width, height);
    pictures.push_back(picture.get());
    picture.release();
  } else if (pictures.front() && pictures.front()->grid) {
    pictures.front()->grid->Resize(width, height);
  }
  if (!pictures.front() || !pictures.front()->grid) return 1;
  // Text says nothing of the mode itself; without a record it blinks, as on DOS.
  pictures.front()->iceColours = sauce.present && sauce.NonBlink();
  CCellGrid& grid = *pictures.front()->grid;
  const std::vector<cell>& cells = canvas.Cells();
  const int drawnRows = static_cast<int>(cells.size() / static_cast<std::size_t>(width));
  for (int y = 0; y < std::min(height, drawnRows); ++y)
    grid.PutRow(0, y, cells.data() + static_cast<std::size_t>(y) * width, width);
  return 1;
}

BOOL CAnsiTextFormat::SaveData(CByteStream& stream, const CPicture& picture) {
  const CCellGrid& grid = *picture.grid;
  CTextWriter out(stream);
  std::vector<cell> row(static_cast<std::size_t>(std::max(grid.width, 1)));
  if (!out.Text("\x1b[0m")) return 0;
  for (int y = 0; y < grid.height; ++y) {
    grid.GetRow(0, y, row.data(), grid.width);
    // Blanks at the end of a row are what the reader fills in anyway.
    int length = grid.width;
    while (length > 0 && row[static_cast<std::size_t>(length - 1)] == kBlankCell) --length;
    // A picture ends with the last row drawn on, so the last row draws at least a blank.
    if (y == grid.height - 1 && length == 0) length = 1;
    for (int x = 0; x < length; ++x) {
      const cell v = row[static_cast<std::size_t>(x)];
      const auto ch = static_cast<std::uint8_t>(CellCharacter(v));
      const std::uint8_t standIn = StandIn(ch);
      if (!out.Colour(CellAttribute(v)) || !out.Put(standIn ? standIn : ch)) return 0;
    }
    // A full row has already moved the cursor to the next one.
    if (length < grid.width && !out.Text("\r\n")) return 0;
  }
  if (!out.Text("\x1b[0m")) return 0;

  CSauceRecord record = sauce;
  record.present = true;
  record.dataType = CSauceRecord::kCharacter;
  record.fileType = CSauceRecord::kAnsi;
  record.tInfo1 = static_cast<std::uint16_t>(std::min(grid.width, 0xFFFF));
  record.tInfo2 = static_cast<std::uint16_t>(std::min(grid.height, 0xFFFF));
  record.fileSize = out.Written();
  record.SetNonBlink(picture.iceColours);
  return WriteRecord(stream, record);
}
