#include "view/canvas_renderer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/text_palette.h"

namespace {

// One cell of the row being drawn, read once for all the glyph lines of that row.
struct CellInk {
  int glyph;
  // The glyph's first pixel-row entry in the font's table, so each glyph line costs one
  // read; null for a glyph the table does not hold, which GetPixelRow answers instead.
  const std::unique_ptr<std::int32_t[]>* rows;
  std::uint32_t fore;  // 0x00RRGGBB
  std::uint32_t back;
};

// Stores blue, green, red. Four bytes go out at once: the fourth lands on the next pixel,
// which is written afterwards, or on the line's padding (the stride always exceeds the
// shown width), so it never leaves the line.
inline void PutPixel(std::uint8_t* out, std::uint32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &value, 4);
  } else {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value >> 16);
  }
}

// A select by mask, not a branch: glyph pixels are as good as random to a predictor.
inline std::uint32_t Ink(std::int32_t pixel, const CellInk& c) {
  const std::uint32_t set = 0u - static_cast<std::uint32_t>(pixel != 0);
  return c.back ^ ((c.fore ^ c.back) & set);
}

// A whole glyph line of the usual width, unrolled by the compiler.
inline std::uint8_t* PutGlyphLine8(std::uint8_t* out, const std::int32_t* pixels,
                                   const CellInk& c) {
  for (int px = 0; px < 8; ++px) PutPixel(out + 3 * px, Ink(pixels[px], c));
  return out + 24;
}

inline std::uint8_t* PutGlyphPart(std::uint8_t* out, const std::int32_t* pixels, int n,
                                  const CellInk& c) {
  for (int px = 0; px < n; ++px, out += 3) PutPixel(out, Ink(pixels[px], c));
  return out;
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
  const PixelRect area = buffer.Area().Intersected(PictureArea(grid, font));
  if (area.IsEmpty() || area != buffer.Area()) return;

  const int cw = font.glyphWidth;
  const int ch = font.glyphHeight;
  const int c0 = area.left / cw;
  const int firstPixel = area.left % cw;
  const int cLast = (area.right - 1) / cw;
  const int lastEnd = (area.right - 1) % cw + 1;
  const int cells = cLast - c0 + 1;

  std::vector<CellInk> ink(static_cast<std::size_t>(cells));
  int row = area.top / ch;
  int py = area.top % ch;
  bool rowRead = false;

  for (int j = 0; j < area.Height(); ++j) {
    if (!rowRead) {
      for (int i = 0; i < cells; ++i) {
        const cell v = grid.GetCell(c0 + i, row);
        const int attr = CellAttribute(v);
        const int glyph = CellCharacter(v);
        const bool inTable = glyph < font.glyphCount && ch <= font.rowsPerGlyph &&
                             static_cast<std::size_t>(glyph + 1) * font.rowsPerGlyph <=
                                 font.pixelRows.size();
        ink[i] = {glyph, inTable ? &font.pixelRows[glyph * font.rowsPerGlyph] : nullptr,
                  palette.GetPixelValue(attr & 0x0F), palette.GetPixelValue(attr >> 4)};
      }
      rowRead = true;
    }

    std::uint8_t* out = buffer.Line(j);
    for (int i = 0; i < cells; ++i) {
      const CellInk& c = ink[i];
      const std::int32_t* pixels = c.rows ? c.rows[py].get() : font.GetPixelRow(c.glyph, py);
      const int from = i == 0 ? firstPixel : 0;
      const int to = i == cells - 1 ? lastEnd : cw;
      if (from == 0 && to == 8) {
        out = PutGlyphLine8(out, pixels, c);
      } else {
        out = PutGlyphPart(out, pixels + from, to - from, c);
      }
    }

    if (++py == ch) {
      py = 0;
      ++row;
      rowRead = false;
    }
  }
}
