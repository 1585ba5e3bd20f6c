#pragma once
// Cells of a picture drawn into a PNG encoder's frame, a band of cell rows at a time: all
// of a rectangle of cells, or only those that changed since the frame before, the others
// left transparent so that what is under them shows. Also which colours the cells show,
// so that the image's palette is known before its first line.

#include <cstdint>
#include <vector>

#include "model/text_palette.h"
#include "view_renderer/pixel_rect.h"
#include "view_renderer/render_style.h"

class CCellGrid;
class CGlyphFont;
class CPngEncoder;
class CPngPalette;

class CPngCellFrame {
 public:
  // All must outlive the frame.
  CPngCellFrame(const CGlyphFont& font, const CTextPalette& palette, const RenderStyle& style);

  // Adds to out the colours the cells of grid show in the style.
  void AddColoursOf(const CCellGrid& grid, CPngPalette& out) const;
  // Adds every colour a cell can show.
  void AddAllColours(CPngPalette& out) const;

  // The smallest rectangle of cells that holds those of grid that differ from before (a
  // grid of the same size), and which of them do; the first cell, none of it changed,
  // when no cell differs.
  PixelRect Compare(const CCellGrid& grid, const CCellGrid& before);

  // Draws the cells of grid in cells (a rectangle of cells) into encoder's frame, which
  // covers exactly their pixels. changedOnly: only the cells the last Compare found (it
  // was of this rectangle), the others transparent; an encoder without a transparent
  // entry gets them drawn. false when the encoder fails, or a colour drawn is not in its
  // palette.
  bool Put(CPngEncoder& encoder, const CCellGrid& grid, const PixelRect& cells, bool changedOnly);

 private:
  // The columns of row (of the rectangle) to draw: [first, last); empty when none.
  void SpanOf(int row, bool changedOnly, int& first, int& last) const;
  // The palette the cells are drawn in: colours that are the entries in palette of the
  // true ones.
  const CTextPalette& DrawingPalette(const CPngPalette& palette);
  bool PutLine(CPngEncoder& encoder, const std::uint32_t* drawn, int row, int first, int last, bool changedOnly);

  const CGlyphFont& m_font;
  const CTextPalette& m_palette;
  const RenderStyle m_style;
  PixelRect m_cells;                 // the rectangle of the last Compare
  std::vector<std::uint8_t> m_changed;  // one flag a cell of it, row by row
  CTextPalette m_entries{16};
  std::vector<std::uint32_t> m_pixels;  // a band as the renderer draws it
  std::vector<std::uint8_t> m_line;     // the line handed to the encoder
  int m_nTransparent = -1;
};
