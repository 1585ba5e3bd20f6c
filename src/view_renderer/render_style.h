#pragma once
// How the cells of a picture become pixels beyond its font and palette: what bit 7 of an
// attribute means, the letter spacing, the aspect of the cells and the zoom. One cell is
// CellWidth x CellHeight pixels; every pixel of the picture's own look (its columns and
// lines) is a zoom x zoom block of them, so a zoomed picture stays sharp.

class CGlyphFont;
class CPicture;

struct RenderStyle {
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 4;

  int zoom = 1;
  // Bit 7 is a bright background when true; when false it is a foreground that blinks,
  // and blinkShown says whether the blinking characters are shown or hidden just now.
  bool iceColours = true;
  bool blinkShown = true;
  // A 9th pixel column after the glyph's own: blank, except that the line-drawing
  // characters 0xC0 to 0xDF repeat their last column there, as the hardware did.
  bool ninePixelColumns = false;
  // Cells as tall as on the old 4:3 screens, whose pixels were taller than wide.
  bool legacyAspect = false;

  // The picture's own options, at zoom 1 with blinking characters shown: what an export
  // or a printout shows.
  static RenderStyle Of(const CPicture& picture);

  // Pixel columns and lines of one cell before zooming.
  int ColumnsPerCell(const CGlyphFont& font) const;
  int LinesPerCell(const CGlyphFont& font) const;
  int CellWidth(const CGlyphFont& font) const { return ColumnsPerCell(font) * zoom; }
  int CellHeight(const CGlyphFont& font) const { return LinesPerCell(font) * zoom; }
  // The largest zoom, up to kMaxZoom (and never below kMinZoom), at which a picture of
  // columns x rows cells in these options still measures less than the largest int in
  // pixels each way: the window's scroll range and every pixel coordinate are ints.
  int LargestZoomFor(const CGlyphFont& font, int columns, int rows) const;
  // The glyph line shown on line (0 .. LinesPerCell - 1) of a cell: each glyph line is
  // repeated as evenly as whole lines allow when the cells are taller than the glyphs.
  int GlyphLine(const CGlyphFont& font, int line) const;
  // Whether the 9th column repeats the 8th for glyph (of either 256 of a 512-glyph font).
  static bool RepeatsLastColumn(int glyph) { return (glyph & 0xFF) >= 0xC0 && (glyph & 0xFF) <= 0xDF; }
  // The glyph a cell of character and attribute shows. With a font of 512 glyphs bit 3 of
  // the attribute picks the second 256 and is no part of the colour, so attribute loses
  // it (the foreground is one of the 8 darker colours), as the hardware's 512-character
  // mode had it.
  static int GlyphOf(const CGlyphFont& font, int character, int& attribute);
  // The palette indices that attribute shows as foreground and background.
  void Colours(int attribute, int& foreground, int& background) const;

  bool operator==(const RenderStyle&) const = default;
};
