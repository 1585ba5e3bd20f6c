// The display options as pixels: what bit 7 means (bright background or blinking
// foreground), the 9th column of 9-pixel spacing, the taller cells of the legacy aspect,
// and the zoom, which draws every picture pixel as an exact N x N block.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/glyph_font.h"
#include "model/row_cell_grid.h"
#include "model/text_palette.h"
#include "view_renderer/canvas_renderer.h"
#include "view_renderer/render_buffer.h"
#include "view_renderer/render_style.h"

namespace {

class RenderStyleTest : public ::testing::Test {
 protected:
  RenderStyleTest() : grid(4, 2), font(8, 16, 256), palette(16) {
    palette.SetDefaultColours();
    // Glyph line r of every glyph has its pixel r % 8 set, and line 0 also the last
    // column: a line shown from the wrong glyph line, or a column from the wrong place,
    // shows.
    for (int g = 0; g < 256; ++g)
      for (int r = 0; r < 16; ++r) {
        std::int32_t* row = font.pixelRows[static_cast<std::size_t>(g * font.rowsPerGlyph + r)].get();
        for (int p = 0; p < 8; ++p) row[p] = p == r % 8 || (r == 0 && p == 7);
      }
  }

  CRenderBuffer Draw(const RenderStyle& style) const {
    return CCanvasRenderer::Render(grid, font, palette, style,
                                   CCanvasRenderer::PictureArea(grid, font, style));
  }
  std::uint32_t Colour(int index) const { return palette.GetPixelValue(index); }

  CRowCellGrid grid;
  CGlyphFont font;
  CTextPalette palette;
};

TEST_F(RenderStyleTest, BitSevenIsABrightBackgroundOrABlinkingForeground) {
  // Foreground 9, background 12 with bit 7: line 1 has pixel 1 set, pixel 2 clear.
  grid.SetCellParts(0, 0, 0xC9, 'A');
  const struct {
    const char* mode;
    bool ice, shown;
    int set, clear;  // the colours of a set and a clear pixel
  } cases[] = {
      {"iCE: the background is bright", true, true, 9, 12},
      {"iCE does not blink", true, false, 9, 12},
      {"blink, shown: the background is dark", false, true, 9, 4},
      {"blink, hidden: the character is gone", false, false, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    RenderStyle style;
    style.iceColours = c.ice;
    style.blinkShown = c.shown;
    const CRenderBuffer b = Draw(style);
    EXPECT_EQ(b.PixelAt(1, 1), Colour(c.set));
    EXPECT_EQ(b.PixelAt(2, 1), Colour(c.clear));
  }
  // Without bit 7 nothing blinks, in either phase.
  grid.SetCellParts(0, 0, 0x49, 'A');
  RenderStyle hidden;
  hidden.iceColours = false;
  hidden.blinkShown = false;
  EXPECT_EQ(Draw(hidden).PixelAt(1, 1), Colour(9));
}

TEST_F(RenderStyleTest, TheNinthColumnRepeatsTheEighthForLineDrawingCharactersOnly) {
  RenderStyle nine;
  nine.ninePixelColumns = true;
  const struct {
    int glyph;
    bool repeats;
  } cases[] = {{0xBF, false}, {0xC0, true}, {0xC4, true}, {0xDB, true}, {0xDF, true}, {0xE0, false}, {'A', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glyph);
    grid.SetCellParts(1, 0, 0x1E, c.glyph);  // yellow on blue
    const CRenderBuffer b = Draw(nine);
    ASSERT_EQ(b.Width(), 4 * 9);
    // Cell 1 spans x 9..17; its glyph columns are 9..16, the 9th is 17.
    EXPECT_EQ(b.PixelAt(16, 0), Colour(14));                           // the 8th column, set on line 0
    EXPECT_EQ(b.PixelAt(17, 0), Colour(c.repeats ? 14 : 1));           // the 9th follows it, or is blank
    EXPECT_EQ(b.PixelAt(17, 3), Colour(1));                            // line 3's 8th column is clear
    EXPECT_EQ(b.PixelAt(9 + 7, 7), Colour(14));                        // line 7 sets the 8th column
    EXPECT_EQ(b.PixelAt(17, 7), Colour(c.repeats ? 14 : 1));
  }
}

TEST_F(RenderStyleTest, TheLegacyAspectMakesCellsTallerByWholeLines) {
  const struct {
    bool nine, legacy;
    int width, height;
  } cases[] = {{false, false, 8, 16}, {true, false, 9, 16}, {false, true, 8, 19}, {true, true, 9, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.nine << c.legacy);
    RenderStyle style;
    style.ninePixelColumns = c.nine;
    style.legacyAspect = c.legacy;
    EXPECT_EQ(style.CellWidth(font), c.width);
    EXPECT_EQ(style.CellHeight(font), c.height);
    const CRenderBuffer b = Draw(style);
    ASSERT_EQ(b.Area(), (PixelRect{0, 0, 4 * c.width, 2 * c.height}));
    // Each line of a cell shows glyph line line x 16 / height: in order, none skipped.
    int previous = -1;
    for (int line = 0; line < c.height; ++line) {
      const int glyphLine = line * 16 / c.height;
      EXPECT_EQ(style.GlyphLine(font, line), glyphLine);
      EXPECT_TRUE(glyphLine == previous || glyphLine == previous + 1) << line;
      previous = glyphLine;
      // Both rows of cells: pixel glyphLine % 8 of the line is the set one.
      for (int row = 0; row < 2; ++row) {
        const int y = row * c.height + line;
        EXPECT_EQ(b.PixelAt(glyphLine % 8, y), Colour(7)) << y;
        EXPECT_EQ(b.PixelAt((glyphLine + 1) % 8, y), Colour(0)) << y;
      }
    }
    EXPECT_EQ(previous, 15);
  }
}

TEST_F(RenderStyleTest, EveryPixelOfAZoomedPictureIsAnExactBlockOfTheUnzoomedOne) {
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) grid.SetCellParts(x, y, 0x91 + 0x13 * (x + 4 * y), 0xBE + 3 * x + y);
  for (int options = 0; options < 4; ++options) {
    RenderStyle plain;
    plain.ninePixelColumns = (options & 1) != 0;
    plain.legacyAspect = (options & 2) != 0;
    const CRenderBuffer one = Draw(plain);
    for (int zoom = 2; zoom <= RenderStyle::kMaxZoom; ++zoom) {
      SCOPED_TRACE(::testing::Message() << "options " << options << ", zoom " << zoom);
      RenderStyle zoomed = plain;
      zoomed.zoom = zoom;
      const CRenderBuffer n = Draw(zoomed);
      ASSERT_EQ(n.Width(), zoom * one.Width());
      ASSERT_EQ(n.Height(), zoom * one.Height());
      for (int y = 0; y < n.Height(); ++y)
        for (int x = 0; x < n.Width(); ++x) ASSERT_EQ(n.PixelAt(x, y), one.PixelAt(x / zoom, y / zoom)) << x << "," << y;
      // A repaint that starts inside a block gives the same pixels.
      const PixelRect part{zoom + 1, 2 * zoom - 1, n.Width() - zoom / 2, n.Height() - 3};
      const CRenderBuffer p = CCanvasRenderer::Render(grid, font, palette, zoomed, part);
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) ASSERT_EQ(p.PixelAt(x, y), n.PixelAt(x, y)) << x << "," << y;
    }
  }
}

TEST_F(RenderStyleTest, TheZoomStopsWherePixelCoordinatesWouldNoLongerFitAnInt) {
  RenderStyle tall;
  tall.ninePixelColumns = true;
  tall.legacyAspect = true;  // 9 x 22 pixels a cell
  const struct {
    const RenderStyle style;
    int columns, rows, largest;
  } cases[] = {
      {RenderStyle{}, 80, 200, 4},
      {RenderStyle{}, 1, 64 * 1024 * 1024, 1},  // 16 pixels a row: 2^30 at 1x
      {RenderStyle{}, 2, 32 * 1024 * 1024, 3},  // 2^29: 4x would reach 2^31
      {tall, 2, 32 * 1024 * 1024, 2},
      {tall, 65535, 1024, 4},
      {tall, 1, 200 * 1000 * 1000, 1},  // too large even at 1x: never below it
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.style.LargestZoomFor(font, c.columns, c.rows), c.largest) << c.columns << " x " << c.rows;
}

}  // namespace
