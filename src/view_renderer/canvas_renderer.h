#pragma once
// Turns a rectangle of a picture into pixels: each cell is one glyph of the font, set
// pixels in the cell's foreground colour and clear ones in its background colour, laid
// out as the style says (letter spacing, aspect, zoom, what bit 7 means). Plain code, so
// that painting, printing, the PNG export, tests and benchmarks share one
// implementation; the cursor is not drawn here (the view inverts it through its drawing
// context). Areas are in the style's pixels: cell (c, r) covers CellWidth x CellHeight
// pixels from (c x CellWidth, r x CellHeight).
//
// The 24-bit buffer is the defined result. Screen painting may take the 32-bit form
// instead (Fill32), which holds the same colours pixel for pixel, because the toolkit
// draws 32-bit images several times faster than 24-bit ones.

#include <cstddef>
#include <cstdint>

#include "view_renderer/pixel_rect.h"
#include "view_renderer/render_buffer.h"
#include "view_renderer/render_style.h"

class CCellGrid;
class CGlyphFont;
class CTextPalette;

class CCanvasRenderer {
 public:
  // The picture's own pixels: (0, 0) to (CellWidth x width, CellHeight x height).
  static PixelRect PictureArea(const CCellGrid& grid, const CGlyphFont& font, const RenderStyle& style);

  // A buffer covering clip cut to the picture's area, every shown pixel filled; empty
  // (no storage) when nothing of clip lies on the picture. Cutting the left and top edges
  // too keeps the reads inside the grid whatever rectangle a device asks for.
  static CRenderBuffer Render(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                              const RenderStyle& style, const PixelRect& clip);

  // Fills the shown pixels of buffer, whose area must lie within the picture's. Line j
  // shows picture line area.top + j.
  static void Fill(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                   const RenderStyle& style, CRenderBuffer& buffer);

  // The same pixels as Fill for area (within the picture's), as 32-bit values
  // 0xFFRRGGBB in the machine's byte order (a Format_RGB32 image): line j starts at
  // bits + j x bytesPerLine and holds area's width pixels. Nothing else is written.
  static void Fill32(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                     const RenderStyle& style, const PixelRect& area, std::uint8_t* bits,
                     std::size_t bytesPerLine);

  // The rule taken literally, one pixel at a time, each through the grid's and the font's
  // own accessors: the reference that the fast paths are held against, and the path for
  // glyphs not 8 pixels wide and zooms beyond the fast ones.
  static void FillPerPixel(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                           const RenderStyle& style, CRenderBuffer& buffer);
};
