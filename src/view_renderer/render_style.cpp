/*
 * Turns a style's options into cell sizes, glyph lines and colour indices. LinesPerCell fixes the
 * cell height that GlyphLine and LargestZoomFor build on. For a cell, GlyphOf has to run before
 * Colours, because it takes the font bank bit out of the attribute that Colours then splits.
 */
#include "view_renderer/render_style.h"

#include <cstdint>
#include <limits>

#include "model/glyph_font.h"
#include "model/picture.h"

namespace {

// The old screens showed 400 lines on a 4:3 tube: 640 pixels across made each pixel 1.2
// times as tall as wide, 720 across (9-pixel cells) 1.35 times.
constexpr int kTall8Num = 6, kTall8Den = 5;
constexpr int kTall9Num = 27, kTall9Den = 20;

}  // namespace

RenderStyle RenderStyle::Of(const CPicture& picture) {
  RenderStyle style;
  style.iceColours = picture.iceColours;
  style.ninePixelColumns = picture.ninePixelColumns;
  style.legacyAspect = picture.legacyAspect;
  return style;
}

int RenderStyle::ColumnsPerCell(const CGlyphFont& font) const {
  return font.glyphWidth + (ninePixelColumns ? 1 : 0);
}

int RenderStyle::LinesPerCell(const CGlyphFont& font) const {
  if (!legacyAspect) return font.glyphHeight;
  const int num = ninePixelColumns ? kTall9Num : kTall8Num;
  const int den = ninePixelColumns ? kTall9Den : kTall8Den;
  // Rounded to the nearest whole line: 16 glyph lines become 19, or 22 with 9 columns.
  return (2 * font.glyphHeight * num + den) / (2 * den);
}

int RenderStyle::LargestZoomFor(const CGlyphFont& font, int columns, int rows) const {
  // The products are taken in 64 bits, since an int could overflow before the comparison with the
  // largest int.
  const std::int64_t most = std::numeric_limits<int>::max();
  const std::int64_t width = std::int64_t{ColumnsPerCell(font)} * columns;
  const std::int64_t height = std::int64_t{LinesPerCell(font)} * rows;
  int zoom = kMaxZoom;
  while (zoom > kMinZoom && (width * zoom >= most || height * zoom >= most)) --zoom;
  return zoom;
}

int RenderStyle::GlyphLine(const CGlyphFont& font, int line) const {
  const int lines = LinesPerCell(font);
  return lines == font.glyphHeight ? line : line * font.glyphHeight / lines;
}

int RenderStyle::GlyphOf(const CGlyphFont& font, int character, int& attribute) {
  if (font.glyphCount != 512) return character;
  const int bank = attribute & 0x08;
  attribute &= ~0x08;
  // The shift turns 0x08 into 0x100: character 0x41 with attribute 0x0C gives glyph 0x141 and
  // leaves attribute 0x04.
  return character | bank << 5;
}

void RenderStyle::Colours(int attribute, int& foreground, int& background) const {
  foreground = attribute & 0x0F;
  background = (attribute >> 4) & 0x0F;
  if (iceColours) return;
  const bool blinking = (background & 0x08) != 0;
  background &= 0x07;
  // Hidden text takes the background after its blink bit is masked off: 0x9E without iceColours
  // gives background 1, and foreground 14, or 1 while hidden.
  if (blinking && !blinkShown) foreground = background;
}
