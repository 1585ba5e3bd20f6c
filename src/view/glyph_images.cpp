/*
 * Copies a font's glyphs into one flat array of bytes and paints single glyphs from it in two
 * given colours. Take replaces the size and the bits together, because Draw works out its offsets
 * from both.
 */
#include "view/glyph_images.h"

#include "model/glyph_font.h"

CGlyphImages::CGlyphImages() : m_bits(static_cast<std::size_t>(kCount) * m_nWidth * m_nHeight, 0) {}

bool CGlyphImages::Take(const CGlyphFont& font) {
  // A font without a usable glyph size leaves the held glyphs as they are.
  if (font.glyphWidth <= 0 || font.glyphHeight <= 0) return false;
  std::vector<unsigned char> bits(static_cast<std::size_t>(kCount) * font.glyphWidth * font.glyphHeight, 0);
  for (int g = 0; g < kCount; ++g)
    for (int y = 0; y < font.glyphHeight; ++y) {
      const std::int32_t* row = font.GetPixelRow(g, y);
      for (int x = 0; x < font.glyphWidth; ++x)
        bits[(static_cast<std::size_t>(g) * font.glyphHeight + y) * font.glyphWidth + x] = row[x] ? 1 : 0;
    }
  // The sizes are compared too, since 8 x 16 and 16 x 8 glyphs fill arrays of equal length.
  if (font.glyphWidth == m_nWidth && font.glyphHeight == m_nHeight && bits == m_bits) return false;
  m_nWidth = font.glyphWidth;
  m_nHeight = font.glyphHeight;
  m_bits = std::move(bits);
  return true;
}

void CGlyphImages::Draw(QImage& image, int x, int y, int code, QRgb foreground, QRgb background, int scale) const {
  if (code < 0 || code >= kCount || scale < 1) return;
  // With 8 x 16 glyphs, code 65 starts at byte 65 * 16 * 8 = 8320.
  const unsigned char* glyph = m_bits.data() + static_cast<std::size_t>(code) * m_nHeight * m_nWidth;
  for (int py = 0; py < m_nHeight * scale; ++py) {
    if (y + py < 0 || y + py >= image.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y + py));
    // The division repeats each glyph row scale times: at scale 2, py 4 and 5 both read row 2.
    const unsigned char* bits = glyph + (py / scale) * m_nWidth;
    for (int px = 0; px < m_nWidth * scale; ++px)
      if (x + px >= 0 && x + px < image.width()) line[x + px] = bits[px / scale] ? foreground : background;
  }
}
