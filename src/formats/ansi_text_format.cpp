#include "formats/ansi_text_format.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/file.h"
#include "formats/ansi_text_reader.h"
#include "formats/byte_reader.h"
#include "formats/byte_stream.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

constexpr int kDefaultWidth = 80;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEndOfText = 26;
constexpr int kLargestSaid = 0xFFFF;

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
    if ((f & 7) != (m_fg & 7)) add(30 + CAnsiTextReader::kAnsiToPc[static_cast<std::size_t>(f & 7)]);
    if ((b & 7) != (m_bg & 7)) add(40 + CAnsiTextReader::kAnsiToPc[static_cast<std::size_t>(b & 7)]);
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
  const bool character = sauce.dataType == CSauceRecord::kCharacter;
  const int sauceWidth = character ? sauce.Width() : 0;
  CAnsiTextReader atOnce(sauceWidth > 0 ? sauceWidth : kDefaultWidth, CAnsiTextReader::LastColumn::kWrapsAtOnce);
  // Files that end every row with a line end, full ones too (as this program writes
  // them), are read both ways from the first line end after a full row, when a record
  // gives the height: the way that draws that height wins, and a tie goes to the older
  // way, unless the height is past what the record can say and every full row was ended
  // by a line end.
  const int saidHeight = character ? sauce.tInfo2 : 0;
  std::optional<CAnsiTextReader> rowsEnded;
  CByteReader in(data);
  for (std::uint8_t b = 0; in.Next(b);) {
    if (saidHeight > 0 && !rowsEnded && atOnce.Differs(b)) {
      rowsEnded = atOnce;
      rowsEnded->SetLastColumn(CAnsiTextReader::LastColumn::kEndsTheRow);
    }
    if (rowsEnded) rowsEnded->Take(b);
    if (!atOnce.Take(b)) break;
  }
  const auto draws = [saidHeight](const CAnsiTextReader& r) {
    return std::min(r.Height(), kLargestSaid) == saidHeight;
  };
  const bool ended = rowsEnded && draws(*rowsEnded) &&
                     (!draws(atOnce) || (saidHeight == kLargestSaid && rowsEnded->RowsCarriedOn() == 0));
  const CAnsiTextReader& reader = ended ? *rowsEnded : atOnce;

  if (reader.DrewPastLimit()) return RefuseSize(file, reader.Width(), std::int64_t{reader.MaxRows()} + 1, error);
  const int width = reader.Width();
  const int height = reader.Height();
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
  const std::vector<cell>& cells = reader.Cells();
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
    // Every row ends with one, full ones too: a reader of another width needs it.
    if (!out.Text("\r\n")) return 0;
  }
  if (!out.Text("\x1b[0m")) return 0;

  CSauceRecord record = sauce;
  record.present = true;
  record.dataType = CSauceRecord::kCharacter;
  record.fileType = CSauceRecord::kAnsi;
  record.tInfo1 = static_cast<std::uint16_t>(std::min(grid.width, kLargestSaid));
  record.tInfo2 = static_cast<std::uint16_t>(std::min(grid.height, kLargestSaid));
  record.fileSize = out.Written();
  record.SetNonBlink(picture.iceColours);
  return WriteRecord(stream, record);
}
