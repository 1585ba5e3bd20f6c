/*
 * Reads and writes pictures made of character cells in the XBin layout. Loading checks the header,
 * collects palette and font bytes, decodes the cells into a new picture and only then touches the
 * caller's list, so a refused file leaves that list as it was. Saving builds the header, optional
 * palette and glyphs, packs each row through CompressRow, and sends everything through one
 * reusable buffer, with a SAUCE record last. The counter bytes that CompressRow emits are the ones
 * LoadData takes apart, so the two must change together.
 */
#include "formats/xbin_format.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/file.h"
#include "base/translation.h"
#include "formats/byte_reader.h"
#include "formats/byte_stream.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/screen_mode.h"
#include "model/text_palette.h"

namespace {

constexpr int kHeaderSize = 11;
// A counter byte keeps the run length less one in its low six bits, so 64 is the longest run it
// can state.
constexpr int kMaxRun = 64;

// These values are stored in the top two bits of each counter byte, so renumbering them would
// change the file format.
enum RunType { kPlain = 0, kSameCharacter = 1, kSameAttribute = 2, kSameCell = 3 };

std::string Named(const CFile& file) {
  return file.GetFilePath().empty() ? TranslateText("CXBinFormat", "The file") : file.GetFilePath();
}

// Counts the cells from "from" onwards that agree with the first one in the bits of mask. The
// first cell counts itself, so from must be below count; the result is 1 to kMaxRun.
int RunOf(const cell* cells, int from, int count, cell mask) {
  int n = 1;
  while (from + n < count && n < kMaxRun && (cells[from + n] & mask) == (cells[from] & mask)) ++n;
  return n;
}

}  // namespace

CXBinFormat::CXBinFormat() : CDescribedFormat("XBin", 4) {}

CXBinFormat::~CXBinFormat() = default;

bool CXBinFormat::DescribedBy(const CSauceRecord& sauce) { return sauce.dataType == CSauceRecord::kXBin; }

// Appends to out without clearing it, which lets SaveData put the header in front of the first
// row. At each position it takes the first worthwhile choice: whole-cell run, half-cell run, then
// plain cells.
void CXBinFormat::CompressRow(const cell* cells, int count, std::vector<std::uint8_t>& out) {
  auto pair = [&out](cell v) {
    out.push_back(static_cast<std::uint8_t>(CellCharacter(v)));
    out.push_back(static_cast<std::uint8_t>(CellAttribute(v)));
  };
  int x = 0;
  while (x < count) {
    const int same = RunOf(cells, x, count, 0xFFFF);
    const int sameChar = RunOf(cells, x, count, 0xFF00);
    const int sameAttr = RunOf(cells, x, count, 0x00FF);
    // A whole-cell run takes three bytes at any length, so it already beats two plain cells at
    // four. Five equal cells give the counter (3 << 6) | 4 = 0xC4.
    if (same >= 2) {
      out.push_back(static_cast<std::uint8_t>((kSameCell << 6) | (same - 1)));
      pair(cells[x]);
      x += same;
    } else if (sameChar >= 3 || sameAttr >= 3) {
      // Three cells sharing one half take five bytes instead of six plain ones and a counter. The
      // longer run wins, and a tie goes to the character.
      const bool byChar = sameChar >= sameAttr;
      const int n = byChar ? sameChar : sameAttr;
      out.push_back(static_cast<std::uint8_t>(((byChar ? kSameCharacter : kSameAttribute) << 6) | (n - 1)));
      out.push_back(static_cast<std::uint8_t>(byChar ? CellCharacter(cells[x]) : CellAttribute(cells[x])));
      for (int i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(byChar ? CellAttribute(cells[x + i]) : CellCharacter(cells[x + i])));
      x += n;
    } else {
      // Plain cells up to where a run worth its counter begins.
      int n = 1;
      // The tests mirror the thresholds above, so the plain stretch stops exactly where the outer
      // loop would start a run. The cell at x needs no test, having just failed both.
      while (x + n < count && n < kMaxRun && RunOf(cells, x + n, count, 0xFFFF) < 2 &&
             RunOf(cells, x + n, count, 0xFF00) < 3 && RunOf(cells, x + n, count, 0x00FF) < 3)
        ++n;
      out.push_back(static_cast<std::uint8_t>((kPlain << 6) | (n - 1)));
      for (int i = 0; i < n; ++i) pair(cells[x + i]);
      x += n;
    }
  }
}

BOOL CXBinFormat::LoadData(CFile& file, CByteStream& data, std::vector<CPicture*>& pictures,
                           CScreenMode& screenMode) {
  CByteReader in(data);

  std::uint8_t h[kHeaderSize];
  for (int i = 0; i < kHeaderSize; ++i) {
    if (!in.Next(h[i])) {
      error = FillIn(TranslateText("CXBinFormat", "%1 is not an XBin file: its header is cut short."), {Named(file)});
      return 0;
    }
  }
  if (std::memcmp(h, kId.data(), kId.size()) != 0) {
    error = FillIn(TranslateText("CXBinFormat", "%1 is not an XBin file: it does not begin with XBIN."), {Named(file)});
    return 0;
  }
  // Sizes are stored low byte first: 0x2C, 0x01 is 44 + 256 = 300.
  const int width = h[5] | (h[6] << 8);
  const int height = h[7] | (h[8] << 8);
  const int fontHeight = h[9];
  const std::uint8_t flags = h[10];
  if (width == 0 || height == 0) {
    error =
        FillIn(TranslateText("CXBinFormat", "%1 holds an XBin picture of %2 x %3 cells, which has nothing to show."),
               {Named(file), std::to_string(width), std::to_string(height)});
    return 0;
  }
  // Multiplied in 64 bits because two 16-bit sizes can exceed an int. This must come before the
  // picture is allocated.
  if (std::int64_t{width} * height > kMaxCells) return RefuseSize(file, width, height, error);

  std::vector<std::uint8_t> palette;
  if (flags & kHasPalette) {
    std::uint8_t b = 0;
    for (int i = 0; i < 48 && in.Next(b); ++i) {
      // Widens six bits to eight by repeating the top bits at the bottom, so 63 becomes 255 and 42
      // becomes 168 | 2 = 170.
      const int v = b & 63;
      palette.push_back(static_cast<std::uint8_t>((v << 2) | (v >> 4)));
    }
  }
  std::vector<std::uint8_t> font;
  const int glyphs = (flags & kFont512) ? 512 : 256;
  // The glyph bytes have to be consumed here even if the font later proves unusable, since the
  // cells follow them in the stream.
  if (flags & kHasFont) {
    std::uint8_t b = 0;
    const int bytes = fontHeight * glyphs;
    for (int i = 0; i < bytes && in.Next(b); ++i) font.push_back(b);
  }

  auto fresh = std::make_unique<CPicture>(screenMode, width, height);
  fresh->iceColours = (flags & kNonBlink) != 0;
  CCellGrid& grid = *fresh->grid;
  const std::int64_t total = std::int64_t{width} * height;
  std::int64_t k = 0;
  // Fills the grid row by row: at width 80, cell 165 lands in column 5 of row 2. Cells past the
  // end are counted but dropped, so a run that overshoots the picture does no harm to the grid.
  auto put = [&](std::uint8_t ch, std::uint8_t attr) {
    if (k < total) grid.SetCell(static_cast<int>(k % width), static_cast<int>(k / width), MakeCell(attr, ch));
    ++k;
  };
  std::uint8_t ch = 0, attr = 0;
  if (flags & kCompressed) {
    std::uint8_t counter = 0;
    while (k < total && in.Next(counter)) {
      // Undoes the packing: 0xC4 gives type 3 and length 4 + 1 = 5.
      const int n = (counter & 63) + 1;
      const int type = counter >> 6;
      if (type == kSameCell) {
        if (!in.Next(ch) || !in.Next(attr)) break;
        for (int i = 0; i < n; ++i) put(ch, attr);
      } else if (type == kSameCharacter) {
        if (!in.Next(ch)) break;
        for (int i = 0; i < n && in.Next(attr); ++i) put(ch, attr);
      } else if (type == kSameAttribute) {
        if (!in.Next(attr)) break;
        for (int i = 0; i < n && in.Next(ch); ++i) put(ch, attr);
      } else {
        // Both bytes must arrive before a cell is placed, so a character whose attribute is
        // missing is not drawn.
        for (int i = 0; i < n && in.Next(ch) && in.Next(attr); ++i) put(ch, attr);
      }
    }
  } else {
    while (k < total && in.Next(ch) && in.Next(attr)) put(ch, attr);
  }

  if (palette.size() == 48 && fresh->palette && fresh->palette->entries.size() >= 48) {
    // A standard colour in six bits is that standard colour: a palette written with some
    // colours changed reads back with the others as they were.
    std::vector<std::uint8_t>& entries = fresh->palette->entries;
    for (std::size_t i = 0; i < 48; i += 3) {
      // Compares the top six bits of all three channels. An entry of 171 and a stored 42, widened
      // to 170, both give 42, so 171 stays. One differing channel replaces the whole colour.
      const bool standard = palette[i] >> 2 == entries[i] >> 2 && palette[i + 1] >> 2 == entries[i + 1] >> 2 &&
                            palette[i + 2] >> 2 == entries[i + 2] >> 2;
      if (!standard) std::copy_n(palette.begin() + static_cast<std::ptrdiff_t>(i), 3, entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (flags & kHasFont) {
    // An unusable font does not fail the load. The height is checked before FromBytes is given the
    // bytes.
    if (fresh->font && fontHeight >= 1 && fontHeight <= CGlyphFont::kMaxHeight &&
        fresh->font->FromBytes(8, fontHeight, glyphs, font)) {
      fresh->ownFont = true;
    } else {
      note = FillIn(TranslateText("CXBinFormat",
                                  "The picture's own font (8 x %1, %2 characters) is cut short or of no height a "
                                  "font may have; it is drawn in the built-in font."),
                    {std::to_string(fontHeight), std::to_string(glyphs)});
    }
  }

  if (pictures.empty()) {
    // Ownership passes to the list here; in the other branch the new picture is freed on return.
    pictures.push_back(fresh.release());
  } else if (pictures.front()) {
    // The existing object is refilled, not replaced, so pointers to it stay valid.
    CPicture& target = *pictures.front();
    if (target.grid) target.grid->CopyFrom(grid);
    target.TakeLook(*fresh);
    target.iceColours = fresh->iceColours;
  }
  return 1;
}

bool CXBinFormat::KeepsLook() const { return true; }

BOOL CXBinFormat::SaveData(CByteStream& stream, const CPicture& picture) {
  const CCellGrid& grid = *picture.grid;
  if (grid.width < 1 || grid.height < 1 || grid.width > 0xFFFF || grid.height > 0xFFFF) {
    error = TranslateText("CXBinFormat", "An XBin file holds at most 65535 x 65535 cells.");
    return 0;
  }
  std::vector<std::uint8_t> out(kId.begin(), kId.end());
  out.push_back(static_cast<std::uint8_t>(grid.width & 0xFF));
  out.push_back(static_cast<std::uint8_t>(grid.width >> 8));
  out.push_back(static_cast<std::uint8_t>(grid.height & 0xFF));
  out.push_back(static_cast<std::uint8_t>(grid.height >> 8));
  // The palette when it is not the standard one, and the glyphs when they are the
  // picture's own: each as the header says.
  const CPictureLook look = CPictureLook::Of(picture);
  const bool ownPalette = !look.StandardPalette();
  const bool ownFont = look.HasOwnFont();
  // The height is written even when no glyphs follow, with 16 standing in for a picture that has
  // no font.
  out.push_back(static_cast<std::uint8_t>(picture.font ? picture.font->glyphHeight : 16));
  const bool ice = picture.iceColours;
  std::uint8_t flags = ice ? kCompressed | kNonBlink : kCompressed;
  if (ownPalette) flags |= kHasPalette;
  if (ownFont) flags |= look.ownCount == 512 ? kHasFont | kFont512 : kHasFont;
  out.push_back(flags);
  // Drops the two low bits that loading fills in, so 170 goes out as 42. Palette must precede
  // glyphs, the order in which LoadData reads them.
  if (ownPalette)
    for (std::uint8_t v : look.palette) out.push_back(static_cast<std::uint8_t>(v >> 2));
  if (ownFont) out.insert(out.end(), look.ownGlyphs.begin(), look.ownGlyphs.end());
  std::vector<cell> row(static_cast<std::size_t>(grid.width));
  std::uint32_t written = 0;
  // Empties the buffer into the stream and adds its size to written, stopping at the first byte
  // refused.
  auto flush = [&]() {
    for (std::uint8_t b : out)
      if (!stream.WriteByte(b)) return false;
    written += static_cast<std::uint32_t>(out.size());
    out.clear();
    return true;
  };
  for (int y = 0; y < grid.height; ++y) {
    grid.GetRow(0, y, row.data(), grid.width);
    // Packing one row at a time keeps runs from crossing a row's end.
    CompressRow(row.data(), grid.width, out);
    if (!flush()) return 0;
  }
  // Works on a copy, so the member record keeps its own values.
  CSauceRecord record = sauce;
  record.present = true;
  record.dataType = CSauceRecord::kXBin;
  record.fileType = 0;
  record.tInfo1 = record.tInfo2 = record.tInfo3 = record.tInfo4 = 0;
  record.SetNonBlink(ice);
  // Taken before the last flush, which would add the record's own bytes to the count.
  record.fileSize = written;
  out = record.Encode();
  return flush();
}
