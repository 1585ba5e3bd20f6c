#pragma once
// The 256 glyphs of a picture's font, copied (the panels that draw them outlive any one
// picture) and drawn into an image in any two colours.

#include <QImage>
#include <vector>

class CGlyphFont;

class CGlyphImages {
 public:
  static constexpr int kCount = 256;

  CGlyphImages();  // 8 x 16, every glyph blank until a font is taken

  // Takes the font's glyphs; false when they are those held already.
  bool Take(const CGlyphFont& font);
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // Glyph code with its top-left at (x, y) of image (a 32-bit format), each pixel scale x
  // scale, cut at the image's edges.
  void Draw(QImage& image, int x, int y, int code, QRgb foreground, QRgb background, int scale = 1) const;

 private:
  int m_nWidth = 8, m_nHeight = 16;
  std::vector<unsigned char> m_bits;  // glyph x height x width, 1 for a foreground pixel
};
