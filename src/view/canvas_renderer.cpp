#include "view/canvas_renderer.h"

#include <algorithm>
#include <cstring>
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

bool FillsWithin(const CCellGrid& grid, const CGlyphFont& font, const PixelRect& area) {
  return !area.IsEmpty() && area.Intersected(CCanvasRenderer::PictureArea(grid, font)) == area;
}

// The documented rule, pixel after pixel, each through the grid's and the font's own
// accessors.
template <int N>
void PerPixel(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
              const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) {
  const int cw = font.glyphWidth;
  const int ch = font.glyphHeight;
  int row = area.top / ch;
  int py = area.top % ch;
  const int c0 = area.left / cw;
  const int px0 = area.left % cw;
  if (c0 >= grid.width) return;
  for (int j = 0; j < area.Height(); ++j) {
    std::uint8_t* out = bits + bytesPerLine * static_cast<std::size_t>(j);
    int c = c0;
    int px = px0;
    const std::int32_t* pixels = font.GetPixelRow(grid.GetCharacter(c, row), py);
    for (int k = 0; k < area.Width(); ++k) {
      const int index = pixels[px] != 0 ? grid.GetForeground(c, row) : grid.GetBackground(c, row);
      PutPixel<N>(out + N * k, palette.GetPixelValue(index));
      if (++px == cw) {
        px = 0;
        if (++c == grid.width) break;
        pixels = font.GetPixelRow(grid.GetCharacter(c, row), py);
      }
    }
    if (++py == ch) {
      py = 0;
      if (++row == grid.height) break;
    }
  }
}

// For each of the 256 values of a glyph line, N bytes of 0xFF under each set pixel (bit
// 7 is the leftmost): a glyph line of 8 pixels is then background XOR (difference AND
// mask), N 64-bit words.
template <int N>
struct LineMasks {
  LineMasks() {
    for (int g = 0; g < 256; ++g) {
      std::uint8_t bytes[8 * N];
      for (int k = 0; k < 8 * N; ++k) bytes[k] = (g & (0x80 >> (k / N))) ? 0xFF : 0x00;
      std::memcpy(words[g], bytes, sizeof bytes);
    }
  }
  std::uint64_t words[256][N];
};

template <int N>
const LineMasks<N>& Masks() {
  static const LineMasks<N> masks;
  return masks;
}

// Eight background pixels, and the XOR of eight foreground with eight background ones.
template <int N>
struct Ink {
  std::uint64_t back[N];
  std::uint64_t diff[N];
};

// What one Fill needs, built as first used: the colours of each attribute met and each
// glyph met packed to a byte per line. Nothing is kept between calls, so a font or
// palette changed in between is always drawn as it now stands; packing costs at most
// one read of each glyph per call, small beside its pixels.
template <int N>
class CFastTables {
 public:
  CFastTables(const CGlyphFont& font, const CTextPalette& palette)
      : m_font(font), m_nHeight(font.glyphHeight), m_glyphs(256 * static_cast<std::size_t>(m_nHeight)) {
    for (int i = 0; i < 16; ++i) m_colours[i] = palette.GetPixelValue(i);
  }

  const Ink<N>& InkOf(int attr) {
    if (!m_inkReady[attr]) {
      std::uint8_t back[8 * N];
      std::uint8_t diff[8 * N];
      for (int p = 0; p < 8; ++p) {
        PutPixel<N>(back + N * p, m_colours[attr >> 4]);
        PutPixel<N>(diff + N * p, m_colours[attr & 0x0F]);
      }
      for (int k = 0; k < 8 * N; ++k) diff[k] ^= back[k];
      std::memcpy(m_inks[attr].back, back, sizeof back);
      std::memcpy(m_inks[attr].diff, diff, sizeof diff);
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
  int m_nHeight;
  std::uint32_t m_colours[16];
  Ink<N> m_inks[256];
  bool m_inkReady[256] = {};
  std::vector<std::uint8_t> m_glyphs;
  bool m_glyphReady[256] = {};
};

// One cell of the row being drawn: where its glyph lines are and its colours.
template <int N>
struct CellPaint {
  const std::uint8_t* lines;
  const Ink<N>* ink;
};

// Eight pixels of one glyph line, as N 64-bit stores spelled out (a loop over them
// would not be unrolled).
template <int N>
inline void PutLine(std::uint8_t* out, const std::uint64_t* mask, const Ink<N>& ink) {
  auto put = [&](int w) {
    const std::uint64_t word = ink.back[w] ^ (ink.diff[w] & mask[w]);
    std::memcpy(out + 8 * w, &word, 8);
  };
  put(0);
  put(1);
  put(2);
  if constexpr (N == 4) put(3);
}

// Each row of cells is read once; whole cells are N wide stores per glyph line, the two
// edge cells go through a scratch line.
template <int N>
void Fast(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
          const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) {
  const int ch = font.glyphHeight;
  const int c0 = area.left / kFastGlyphWidth;
  const int firstPixel = area.left % kFastGlyphWidth;
  const int cLast = (area.right - 1) / kFastGlyphWidth;
  const int lastEnd = (area.right - 1) % kFastGlyphWidth + 1;
  const int cells = cLast - c0 + 1;
  // Cells wholly inside the area: from..to (exclusive) of the row.
  const int wholeFrom = firstPixel == 0 ? 0 : 1;
  const int wholeTo = lastEnd == kFastGlyphWidth ? cells : cells - 1;

  CFastTables<N> tables(font, palette);
  std::vector<cell> rowCells(static_cast<std::size_t>(cells));
  std::vector<CellPaint<N>> paint(static_cast<std::size_t>(cells));
  const LineMasks<N>& masks = Masks<N>();
  auto putPart = [&masks](std::uint8_t* out, const CellPaint<N>& c, int py, int px0, int px1) {
    std::uint8_t scratch[8 * N];
    PutLine<N>(scratch, masks.words[c.lines[py]], *c.ink);
    std::memcpy(out, scratch + N * px0, static_cast<std::size_t>(N * (px1 - px0)));
  };

  for (int y = area.top; y < area.bottom;) {
    const int row = y / ch;
    const int first = y % ch;
    const int last = std::min(ch, first + (area.bottom - y));
    grid.GetRow(c0, row, rowCells.data(), cells);
    for (int i = 0; i < cells; ++i) {
      const cell v = rowCells[static_cast<std::size_t>(i)];
      paint[static_cast<std::size_t>(i)] = {tables.LinesOf(CellCharacter(v)),
                                            &tables.InkOf(CellAttribute(v))};
    }
    std::uint8_t* const top = bits + bytesPerLine * static_cast<std::size_t>(y - area.top);
    std::uint8_t* left = top;
    if (wholeFrom == 1) {
      const int px1 = cells == 1 ? lastEnd : kFastGlyphWidth;
      std::uint8_t* out = top;
      for (int py = first; py < last; ++py, out += bytesPerLine) putPart(out, paint[0], py, firstPixel, px1);
      left += N * (px1 - firstPixel);
    }
    // Cell after cell, each down its lines: its colours stay in registers meanwhile.
    for (int i = wholeFrom; i < wholeTo; ++i, left += 8 * N) {
      const CellPaint<N>& c = paint[static_cast<std::size_t>(i)];
      const Ink<N> ink = *c.ink;
      std::uint8_t* out = left;
      for (int py = first; py < last; ++py, out += bytesPerLine) PutLine<N>(out, masks.words[c.lines[py]], ink);
    }
    if (wholeTo < cells && (cells > 1 || wholeFrom == 0)) {
      std::uint8_t* out = left;
      for (int py = first; py < last; ++py, out += bytesPerLine)
        putPart(out, paint[static_cast<std::size_t>(cells - 1)], py, cells == 1 ? firstPixel : 0, lastEnd);
    }
    y += last - first;
  }
}

template <int N>
void FillAny(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
             const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) {
  if (font.glyphWidth == kFastGlyphWidth)
    Fast<N>(grid, font, palette, area, bits, bytesPerLine);
  else
    PerPixel<N>(grid, font, palette, area, bits, bytesPerLine);
}

}  // namespace

PixelRect CCanvasRenderer::PictureArea(const CCellGrid& grid, const CGlyphFont& font) {
  if (grid.width <= 0 || grid.height <= 0 || font.glyphWidth <= 0 || font.glyphHeight <= 0)
    return {};
  return {0, 0, font.glyphWidth * grid.width, font.glyphHeight * grid.height};
}

CRenderBuffer CCanvasRenderer::Render(const CCellGrid& grid, const CGlyphFont& font,
                                      const CTextPalette& palette, const PixelRect& clip) {
  CRenderBuffer buffer(clip.Intersected(PictureArea(grid, font)));
  if (!buffer.IsEmpty()) Fill(grid, font, palette, buffer);
  return buffer;
}

void CCanvasRenderer::Fill(const CCellGrid& grid, const CGlyphFont& font,
                           const CTextPalette& palette, CRenderBuffer& buffer) {
  if (!FillsWithin(grid, font, buffer.Area())) return;
  FillAny<3>(grid, font, palette, buffer.Area(), buffer.Bits(), buffer.BytesPerLine());
}

void CCanvasRenderer::Fill32(const CCellGrid& grid, const CGlyphFont& font,
                             const CTextPalette& palette, const PixelRect& area,
                             std::uint8_t* bits, std::size_t bytesPerLine) {
  if (bits == nullptr || !FillsWithin(grid, font, area)) return;
  FillAny<4>(grid, font, palette, area, bits, bytesPerLine);
}

void CCanvasRenderer::FillPerPixel(const CCellGrid& grid, const CGlyphFont& font,
                                   const CTextPalette& palette, CRenderBuffer& buffer) {
  if (!FillsWithin(grid, font, buffer.Area())) return;
  PerPixel<3>(grid, font, palette, buffer.Area(), buffer.Bits(), buffer.BytesPerLine());
}
