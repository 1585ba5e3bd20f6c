#include "view_renderer/canvas_renderer.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/text_palette.h"

namespace {

// Glyphs of this width take the fast path: one glyph line is one byte.
constexpr int kFastGlyphWidth = 8;

// One pixel of N bytes: 3 gives blue, green, red; 4 gives the 32-bit value 0xFFRRGGBB in
// the machine's byte order.
template <int N>
inline void PutPixel(std::uint8_t* out, std::uint32_t rgb) {
  if constexpr (N == 3) {
    out[0] = static_cast<std::uint8_t>(rgb);
    out[1] = static_cast<std::uint8_t>(rgb >> 8);
    out[2] = static_cast<std::uint8_t>(rgb >> 16);
  } else {
    const std::uint32_t value = 0xFF000000u | rgb;
    std::memcpy(out, &value, 4);
  }
}

bool FillsWithin(const CCellGrid& grid, const CGlyphFont& font, const RenderStyle& style, const PixelRect& area) {
  return !area.IsEmpty() && area.Intersected(CCanvasRenderer::PictureArea(grid, font, style)) == area;
}

// Whether the pixel in column col (0 .. ColumnsPerCell - 1) of glyph line pixels is set.
bool PixelSet(const CGlyphFont& font, const std::int32_t* pixels, int glyph, int col) {
  if (col < font.glyphWidth) return pixels[col] != 0;
  return RenderStyle::RepeatsLastColumn(glyph) && font.glyphWidth > 0 && pixels[font.glyphWidth - 1] != 0;
}

// The rule, pixel after pixel, each through the grid's and the font's own accessors.
template <int N>
void PerPixel(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
              const RenderStyle& style, const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) {
  const int cw = style.CellWidth(font);
  const int ch = style.CellHeight(font);
  for (int j = 0; j < area.Height(); ++j) {
    const int y = area.top + j;
    const int row = y / ch;
    if (row >= grid.height) break;
    const int line = style.GlyphLine(font, (y % ch) / style.zoom);
    std::uint8_t* out = bits + bytesPerLine * static_cast<std::size_t>(j);
    for (int k = 0; k < area.Width(); ++k) {
      const int x = area.left + k;
      const int c = x / cw;
      if (c >= grid.width) break;
      int attribute = grid.GetBackground(c, row) << 4 | grid.GetForeground(c, row);
      const int glyph = RenderStyle::GlyphOf(font, grid.GetCharacter(c, row), attribute);
      int fg = 0, bg = 0;
      style.Colours(attribute, fg, bg);
      const bool set = PixelSet(font, font.GetPixelRow(glyph, line), glyph, (x % cw) / style.zoom);
      PutPixel<N>(out + N * k, palette.GetPixelValue(set ? fg : bg));
    }
  }
}

// For each of the 256 values of a glyph line, N bytes of 0xFF under each set pixel of
// the line zoomed Z times (bit 7 is the leftmost): a glyph line of 8 pixels is then
// background XOR (difference AND mask), Z x N 64-bit words.
template <int N, int Z>
struct LineMasks {
  LineMasks() {
    for (int g = 0; g < 256; ++g) {
      std::uint8_t bytes[8 * N * Z];
      for (int k = 0; k < 8 * N * Z; ++k) bytes[k] = (g & (0x80 >> (k / (N * Z)))) ? 0xFF : 0x00;
      std::memcpy(words[g], bytes, sizeof bytes);
    }
  }
  std::uint64_t words[256][N * Z];
};

template <int N, int Z>
const LineMasks<N, Z>& Masks() {
  static const LineMasks<N, Z> masks;
  return masks;
}

// Eight background pixels, and the XOR of eight foreground with eight background ones;
// longer runs of either repeat these N words. The two colours alone for a 9th column.
template <int N>
struct Ink {
  std::uint64_t back[N];
  std::uint64_t diff[N];
  std::uint32_t foreground;
  std::uint32_t background;
};

// What one Fill needs, built as first used: the colours of each attribute met and each
// glyph met packed to a byte per line. Nothing is kept between calls, so a font or
// palette changed in between is always drawn as it now stands; packing costs at most
// one read of each glyph per call, small beside its pixels.
template <int N>
class CFastTables {
 public:
  // Glyphs a cell may show: 256 characters, twice over with a 512-glyph font.
  static constexpr int kMaxGlyphs = 512;

  CFastTables(const CGlyphFont& font, const CTextPalette& palette, const RenderStyle& style)
      : m_font(font),
        m_style(style),
        m_nHeight(font.glyphHeight),
        m_glyphs(kMaxGlyphs * static_cast<std::size_t>(m_nHeight)) {
    for (int i = 0; i < 16; ++i) m_colours[i] = palette.GetPixelValue(i);
  }

  const Ink<N>& InkOf(int attr) {
    if (!m_inkReady[attr]) {
      int fg = 0, bg = 0;
      m_style.Colours(attr, fg, bg);
      std::uint8_t back[8 * N];
      std::uint8_t diff[8 * N];
      for (int p = 0; p < 8; ++p) {
        PutPixel<N>(back + N * p, m_colours[bg]);
        PutPixel<N>(diff + N * p, m_colours[fg]);
      }
      for (int k = 0; k < 8 * N; ++k) diff[k] ^= back[k];
      std::memcpy(m_inks[attr].back, back, sizeof back);
      std::memcpy(m_inks[attr].diff, diff, sizeof diff);
      m_inks[attr].foreground = m_colours[fg];
      m_inks[attr].background = m_colours[bg];
      m_inkReady[attr] = true;
    }
    return m_inks[attr];
  }

  const std::uint8_t* LinesOf(int glyph) {
    std::uint8_t* lines = m_glyphs.data() + static_cast<std::size_t>(glyph) * m_nHeight;
    if (!m_glyphReady[glyph]) {
      // Straight from the table where it holds the glyph; GetPixelRow answers the rest.
      const std::size_t base = static_cast<std::size_t>(glyph) * m_font.rowsPerGlyph;
      const bool inTable = glyph < m_font.glyphCount && m_nHeight <= m_font.rowsPerGlyph &&
                           base + m_font.rowsPerGlyph <= m_font.pixelRows.size();
      for (int py = 0; py < m_nHeight; ++py) {
        const std::int32_t* p = inTable ? m_font.pixelRows[base + py].get() : m_font.GetPixelRow(glyph, py);
        lines[py] = static_cast<std::uint8_t>(
            (p[0] != 0) << 7 | (p[1] != 0) << 6 | (p[2] != 0) << 5 | (p[3] != 0) << 4 |
            (p[4] != 0) << 3 | (p[5] != 0) << 2 | (p[6] != 0) << 1 | (p[7] != 0));
      }
      m_glyphReady[glyph] = true;
    }
    return lines;
  }

 private:
  const CGlyphFont& m_font;
  const RenderStyle& m_style;
  int m_nHeight;
  std::uint32_t m_colours[16];
  Ink<N> m_inks[256];
  bool m_inkReady[256] = {};
  std::vector<std::uint8_t> m_glyphs;
  bool m_glyphReady[kMaxGlyphs] = {};
};

// One cell of the row being drawn: where its glyph lines are, its colours, and whether
// a 9th column repeats its 8th.
template <int N>
struct CellPaint {
  const std::uint8_t* lines;
  const Ink<N>* ink;
  bool repeats;
};

// Eight glyph pixels zoomed Z times, as Z x N 64-bit stores spelled out (a loop over
// them would not be unrolled).
template <int N, int Z, std::size_t... W>
inline void PutWords(std::uint8_t* out, const std::uint64_t* mask, const Ink<N>& ink, std::index_sequence<W...>) {
  const std::uint64_t words[] = {(ink.back[W % N] ^ (ink.diff[W % N] & mask[W]))...};
  std::memcpy(out, words, sizeof words);
}

// One glyph line of a cell: its 8 columns, then Z pixels of the 9th column when there is
// one (a choice made once per cell, not per line).
template <int N, int Z, bool Nine>
inline void PutCellLine(std::uint8_t* out, const LineMasks<N, Z>& masks, const CellPaint<N>& c, const Ink<N>& ink,
                        int glyphLine) {
  const std::uint8_t bits = c.lines[glyphLine];
  PutWords<N, Z>(out, masks.words[bits], ink, std::make_index_sequence<N * Z>());
  if constexpr (Nine) {
    const std::uint32_t rgb = c.repeats && (bits & 1) ? ink.foreground : ink.background;
    for (int z = 0; z < Z; ++z) PutPixel<N>(out + N * (8 * Z + z), rgb);
  }
}

// Each row of cells is read once; whole cells are Z x N wide stores per glyph line, the
// two edge cells go through a scratch line.
template <int N, int Z>
void Fast(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette, const RenderStyle& style,
          const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) {
  const bool nine = style.ninePixelColumns;
  const int cw = style.CellWidth(font);
  const int ch = style.CellHeight(font);
  const int c0 = area.left / cw;
  const int firstPixel = area.left % cw;
  const int cLast = (area.right - 1) / cw;
  const int lastEnd = (area.right - 1) % cw + 1;
  const int cells = cLast - c0 + 1;
  // Cells wholly inside the area: from..to (exclusive) of the row.
  const int wholeFrom = firstPixel == 0 ? 0 : 1;
  const int wholeTo = lastEnd == cw ? cells : cells - 1;

  CFastTables<N> tables(font, palette, style);
  // The glyph line of each pixel line of a cell.
  std::vector<int> glyphLineOf(static_cast<std::size_t>(ch));
  for (int dy = 0; dy < ch; ++dy) glyphLineOf[static_cast<std::size_t>(dy)] = style.GlyphLine(font, dy / Z);
  std::vector<cell> rowCells(static_cast<std::size_t>(cells));
  std::vector<CellPaint<N>> paint(static_cast<std::size_t>(cells));
  const LineMasks<N, Z>& masks = Masks<N, Z>();
  const int* const lineOf = glyphLineOf.data();
  auto putPart = [&](std::uint8_t* out, const CellPaint<N>& c, int dy, int px0, int px1) {
    std::uint8_t scratch[9 * N * Z];
    // With room for a 9th column whether or not there is one: only px0..px1 are copied.
    PutCellLine<N, Z, true>(scratch, masks, c, *c.ink, lineOf[dy]);
    std::memcpy(out, scratch + N * px0, static_cast<std::size_t>(N * (px1 - px0)));
  };

  for (int y = area.top; y < area.bottom;) {
    const int row = y / ch;
    const int first = y % ch;
    const int last = std::min(ch, first + (area.bottom - y));
    grid.GetRow(c0, row, rowCells.data(), cells);
    for (int i = 0; i < cells; ++i) {
      const cell v = rowCells[static_cast<std::size_t>(i)];
      int attribute = CellAttribute(v);
      const int glyph = RenderStyle::GlyphOf(font, CellCharacter(v), attribute);
      paint[static_cast<std::size_t>(i)] = {tables.LinesOf(glyph), &tables.InkOf(attribute),
                                            RenderStyle::RepeatsLastColumn(glyph)};
    }
    std::uint8_t* const top = bits + bytesPerLine * static_cast<std::size_t>(y - area.top);
    std::uint8_t* left = top;
    if (wholeFrom == 1) {
      const int px1 = cells == 1 ? lastEnd : cw;
      std::uint8_t* out = top;
      for (int dy = first; dy < last; ++dy, out += bytesPerLine) putPart(out, paint[0], dy, firstPixel, px1);
      left += N * (px1 - firstPixel);
    }
    // Cell after cell, each down its lines: its colours stay in registers meanwhile.
    for (int i = wholeFrom; i < wholeTo; ++i, left += N * cw) {
      const CellPaint<N>& c = paint[static_cast<std::size_t>(i)];
      const Ink<N> ink = *c.ink;
      std::uint8_t* out = left;
      if (nine) {
        for (int dy = first; dy < last; ++dy, out += bytesPerLine) PutCellLine<N, Z, true>(out, masks, c, ink, lineOf[dy]);
      } else {
        for (int dy = first; dy < last; ++dy, out += bytesPerLine) PutCellLine<N, Z, false>(out, masks, c, ink, lineOf[dy]);
      }
    }
    if (wholeTo < cells && (cells > 1 || wholeFrom == 0)) {
      std::uint8_t* out = left;
      for (int dy = first; dy < last; ++dy, out += bytesPerLine)
        putPart(out, paint[static_cast<std::size_t>(cells - 1)], dy, cells == 1 ? firstPixel : 0, lastEnd);
    }
    y += last - first;
  }
}

template <int N>
void FillAny(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette, const RenderStyle& style,
             const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) {
  if (font.glyphWidth == kFastGlyphWidth) {
    switch (style.zoom) {
      case 1: return Fast<N, 1>(grid, font, palette, style, area, bits, bytesPerLine);
      case 2: return Fast<N, 2>(grid, font, palette, style, area, bits, bytesPerLine);
      case 3: return Fast<N, 3>(grid, font, palette, style, area, bits, bytesPerLine);
      case 4: return Fast<N, 4>(grid, font, palette, style, area, bits, bytesPerLine);
      default: break;
    }
  }
  PerPixel<N>(grid, font, palette, style, area, bits, bytesPerLine);
}

}  // namespace

PixelRect CCanvasRenderer::PictureArea(const CCellGrid& grid, const CGlyphFont& font, const RenderStyle& style) {
  if (grid.width <= 0 || grid.height <= 0 || font.glyphWidth <= 0 || font.glyphHeight <= 0 || style.zoom <= 0)
    return {};
  return {0, 0, style.CellWidth(font) * grid.width, style.CellHeight(font) * grid.height};
}

CRenderBuffer CCanvasRenderer::Render(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                                      const RenderStyle& style, const PixelRect& clip) {
  CRenderBuffer buffer(clip.Intersected(PictureArea(grid, font, style)));
  if (!buffer.IsEmpty()) Fill(grid, font, palette, style, buffer);
  return buffer;
}

void CCanvasRenderer::Fill(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                           const RenderStyle& style, CRenderBuffer& buffer) {
  if (!FillsWithin(grid, font, style, buffer.Area())) return;
  FillAny<3>(grid, font, palette, style, buffer.Area(), buffer.Bits(), buffer.BytesPerLine());
}

void CCanvasRenderer::Fill32(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                             const RenderStyle& style, const PixelRect& area, std::uint8_t* bits,
                             std::size_t bytesPerLine) {
  if (bits == nullptr || !FillsWithin(grid, font, style, area)) return;
  FillAny<4>(grid, font, palette, style, area, bits, bytesPerLine);
}

void CCanvasRenderer::FillPerPixel(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                                   const RenderStyle& style, CRenderBuffer& buffer) {
  if (!FillsWithin(grid, font, style, buffer.Area())) return;
  PerPixel<3>(grid, font, palette, style, buffer.Area(), buffer.Bits(), buffer.BytesPerLine());
}
