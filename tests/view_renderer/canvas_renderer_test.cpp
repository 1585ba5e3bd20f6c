// The renderer as plain code: buffer layout, where each line and pixel come from, the
// cut at the picture's edges, and the colours' byte order.

#include "view_renderer/canvas_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "model/glyph_font.h"
#include "model/row_cell_grid.h"
#include "model/text_palette.h"
#include "view_renderer/render_buffer.h"

namespace {

// A small picture with a font whose every glyph line differs from its neighbours, so a
// pixel taken from the wrong glyph, line or column shows.
class CanvasRendererTest : public ::testing::Test {
 protected:
  CanvasRendererTest() : grid(5, 3), font(8, 16, 256), palette(16) {
    palette.SetDefaultColours();
    for (int g = 0; g < 256; ++g)
      for (int r = 0; r < 16; ++r) {
        std::int32_t* row = font.pixelRows[g * font.rowsPerGlyph + r].get();
        for (int p = 0; p < 8; ++p) row[p] = (g * 7 + r * 3 + p * 5) % 4 == 0;
      }
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x)
        grid.SetCellParts(x, y, ((x * 3 + y * 5 + 1) & 0x0F) | ((x + y) % 16) << 4, 60 + x + 7 * y);
  }

  // The pixel of picture point (x, y) as the documented per-pixel rule gives it.
  std::uint32_t Expected(int x, int y) const {
    const int c = x / 8, r = y / 16;
    const bool set = font.GetPixelRow(grid.GetCharacter(c, r), y % 16)[x % 8] != 0;
    return palette.GetPixelValue(set ? grid.GetForeground(c, r) : grid.GetBackground(c, r));
  }

  void ExpectMatches(const CRenderBuffer& b) const {
    for (int y = b.Area().top; y < b.Area().bottom; ++y)
      for (int x = b.Area().left; x < b.Area().right; ++x)
        ASSERT_EQ(b.PixelAt(x, y), Expected(x, y)) << "at picture pixel " << x << "," << y;
  }

  CRenderBuffer Render(const PixelRect& clip) const {
    return CCanvasRenderer::Render(grid, font, palette, RenderStyle{}, clip);
  }

  CRowCellGrid grid;  // 40 x 48 picture pixels
  CGlyphFont font;
  CTextPalette palette;
};

TEST(CanvasRenderBufferTest, StrideIsTheNextMultipleOfFourAboveTheWidth) {
  const struct {
    int width, stride;
  } cases[] = {{1, 4}, {3, 4}, {4, 8}, {5, 8}, {7, 8}, {8, 12}, {640, 644}, {1920, 1924}};
  for (const auto& c : cases) {
    EXPECT_EQ(CRenderBuffer::StrideFor(c.width), c.stride) << c.width;
    const CRenderBuffer b({0, 0, c.width, 2});
    EXPECT_EQ(b.BytesPerLine(), 3u * c.stride) << c.width;
    EXPECT_EQ(b.BytesPerLine() % 4, 0u) << c.width;
    EXPECT_EQ(b.SizeInBytes(), 6u * c.stride) << c.width;
  }
  // The documented figures: 5 wide gives 24 bytes a line, 8 wide 36.
  EXPECT_EQ(CRenderBuffer({0, 0, 5, 1}).BytesPerLine(), 24u);
  EXPECT_EQ(CRenderBuffer({0, 0, 8, 1}).BytesPerLine(), 36u);
}

TEST_F(CanvasRendererTest, EveryPixelComesFromItsCellGlyphLineAndColumn) {
  // Whole picture, starts and ends in mid-cell, single pixels, single cells, one line.
  const PixelRect clips[] = {{0, 0, 40, 48},  {3, 5, 29, 37}, {7, 15, 9, 17},
                             {13, 22, 14, 23}, {8, 16, 16, 32}, {0, 47, 40, 48},
                             {39, 0, 40, 48}, {5, 1, 6, 47}};
  for (const PixelRect& clip : clips) {
    SCOPED_TRACE(::testing::Message() << clip.left << "," << clip.top << " - " << clip.right
                                      << "," << clip.bottom);
    const CRenderBuffer b = Render(clip);
    ASSERT_EQ(b.Area(), clip);
    ExpectMatches(b);
  }
}

TEST_F(CanvasRendererTest, MidCellStartTakesGlyphPixelAndLineFromTheOffsets) {
  // Buffer pixel (0, 0) of a clip at (11, 21) is glyph pixel 3 of line 5 of cell (1, 1).
  const CRenderBuffer b = Render({11, 21, 20, 30});
  const std::int32_t* line = font.GetPixelRow(grid.GetCharacter(1, 1), 5);
  const int colour = line[3] ? grid.GetForeground(1, 1) : grid.GetBackground(1, 1);
  EXPECT_EQ(b.PixelAt(11, 21), palette.GetPixelValue(colour));
  const std::uint8_t* p = b.Line(0);
  EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16, static_cast<int>(palette.GetPixelValue(colour)));
}

TEST_F(CanvasRendererTest, RectanglesAreCutAtThePictureEdges) {
  const struct {
    PixelRect clip, shown;
  } cases[] = {
      {{30, 40, 100, 100}, {30, 40, 40, 48}},  // beyond the right and bottom edges
      {{-5, -3, 10, 10}, {0, 0, 10, 10}},      // a device asking for negative pixels
      {{0, 0, 4000, 4000}, {0, 0, 40, 48}},
  };
  for (const auto& c : cases) {
    const CRenderBuffer b = Render(c.clip);
    EXPECT_EQ(b.Area(), c.shown);
    ExpectMatches(b);
  }
}

TEST_F(CanvasRendererTest, RectanglesOffThePictureGiveNoPixels) {
  const PixelRect clips[] = {{40, 0, 60, 48}, {0, 48, 40, 60}, {50, 50, 60, 60},
                             {10, 10, 10, 20}, {10, 20, 5, 30}, {-20, -20, 0, 0}};
  for (const PixelRect& clip : clips) {
    const CRenderBuffer b = Render(clip);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.Bits(), nullptr);
  }
}

TEST_F(CanvasRendererTest, ForegroundAndBackgroundBytesAreBlueGreenRed) {
  // Glyph 0 of this font: line 0 has pixels 0 and 4 set, 1 to 3 clear.
  ASSERT_TRUE(font.GetPixelRow(0, 0)[0]);
  ASSERT_FALSE(font.GetPixelRow(0, 0)[1]);
  grid.SetCellParts(0, 0, 0x14, 0);  // foreground 4 (red 0xAB), background 1 (blue 0xAB)
  const CRenderBuffer b = Render({0, 0, 2, 1});
  const std::vector<std::uint8_t> bytes(b.Bits(), b.Bits() + 6);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x00, 0xAB, 0xAB, 0x00, 0x00}));
}

TEST_F(CanvasRendererTest, AGridSmallerThanTheRectangleIsNeverReadOutside) {
  // A picture that shrank (a received size record) under a view still asking for the old size.
  grid.Resize(2, 1);
  const CRenderBuffer b = Render({0, 0, 40, 48});
  EXPECT_EQ(b.Area(), (PixelRect{0, 0, 16, 16}));
  ExpectMatches(b);
  grid.Resize(0, 0);
  EXPECT_TRUE(Render({0, 0, 40, 48}).IsEmpty());
}

TEST_F(CanvasRendererTest, InvertingTheCursorCellFlipsEveryChannelInsideOnly) {
  grid.Fill(0x07, 0);
  font.Allocate(8, 16, 256);  // all glyphs empty: every pixel is background black
  CRenderBuffer b = Render({0, 0, 24, 32});
  b.InvertRect({8, 16, 16, 32});  // cell (1, 1)
  b.InvertRect({16, 0, 400, 8});  // reaches past the buffer: limited to it
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool inverted = (x >= 8 && x < 16 && y >= 16) || (x >= 16 && y < 8);
      ASSERT_EQ(b.PixelAt(x, y), inverted ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  b.InvertRect({8, 16, 16, 32});
  EXPECT_EQ(b.PixelAt(10, 20), 0u);  // twice is undone
}

// A font of 512 glyphs: bit 3 of the attribute picks the second 256 and leaves the
// foreground one of the 8 darker colours; the fast fills hold to that as the rule does.
TEST(CanvasRendererFastPathTest, A512GlyphFontTakesItsSecondHalfFromTheAttribute) {
  CGlyphFont font(8, 3, 512);
  for (int r = 0; r < 3; ++r)
    for (int p = 0; p < 8; ++p) font.pixelRows[static_cast<std::size_t>((256 + 'A') * 3 + r)][p] = 1;
  CTextPalette palette(16);
  palette.SetDefaultColours();
  CRowCellGrid grid(3, 1);
  grid.SetCell(0, 0, MakeCell(0x1F, 'A'));  // the second 'A', all set, in colour 7
  grid.SetCell(1, 0, MakeCell(0x17, 'A'));  // the first, empty: the background
  grid.SetCell(2, 0, MakeCell(0x4E, 0xC4)); // the second half, 9th column too
  for (bool nine : {false, true}) {
    RenderStyle style;
    style.ninePixelColumns = nine;
    const CRenderBuffer fast = CCanvasRenderer::Render(grid, font, palette, style, PixelRect{0, 0, 27, 3});
    CRenderBuffer plain(fast.Area());
    CCanvasRenderer::FillPerPixel(grid, font, palette, style, plain);
    for (int j = 0; j < fast.Height(); ++j)
      EXPECT_EQ(std::memcmp(fast.Line(j), plain.Line(j), 3 * static_cast<std::size_t>(fast.Width())), 0) << j;
    EXPECT_EQ(plain.PixelAt(3, 1), palette.GetPixelValue(7));
    EXPECT_EQ(plain.PixelAt(style.CellWidth(font) + 3, 1), palette.GetPixelValue(1));
  }
}

// Random pictures, fonts and rectangles: edges, partial cells, single pixels and
// rectangles reaching off the picture. The fast 24-bit fill must equal the per-pixel rule
// byte for byte, and the 32-bit fill must hold the same colours with 0xFF above them.
TEST(CanvasRendererFastPathTest, FastFillsMatchThePerPixelRuleOnRandomPictures) {
  std::mt19937 random(20240611);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 60; ++round) {
    // Short fonts and fonts of fewer glyphs too: glyphs off the table show as background.
    CGlyphFont font(8, pick(1, 20), round % 3 == 0 ? pick(1, 255) : 256);
    for (auto& row : font.pixelRows)
      for (int p = 0; p < 8; ++p) row[p] = pick(0, 2) == 0 ? 0 : pick(-3, 3);
    CTextPalette palette(16);
    for (auto& byte : palette.entries) byte = static_cast<std::uint8_t>(pick(0, 255));
    CRowCellGrid grid(pick(1, 40), pick(1, 12));
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) grid.SetCell(x, y, static_cast<cell>(pick(0, 0xFFFF)));
    // Every display option and zoom, the fast zooms and one beyond them.
    RenderStyle style;
    style.zoom = pick(1, 5);
    style.iceColours = pick(0, 1) == 1;
    style.blinkShown = pick(0, 1) == 1;
    style.ninePixelColumns = pick(0, 1) == 1;
    style.legacyAspect = pick(0, 1) == 1;
    const PixelRect picture = CCanvasRenderer::PictureArea(grid, font, style);

    for (int r = 0; r < 20; ++r) {
      const int left = pick(-10, picture.right + 5), top = pick(-10, picture.bottom + 5);
      const PixelRect clip{left, top, left + pick(0, picture.right + 10), top + pick(0, 40)};
      SCOPED_TRACE(::testing::Message() << "round " << round << " clip " << clip.left << ","
                                        << clip.top << " - " << clip.right << "," << clip.bottom);
      const CRenderBuffer fast = CCanvasRenderer::Render(grid, font, palette, style, clip);
      const PixelRect shown = clip.Intersected(picture);
      ASSERT_EQ(fast.IsEmpty(), shown.IsEmpty());
      if (fast.IsEmpty()) continue;
      ASSERT_EQ(fast.Area(), shown);
      CRenderBuffer plain(fast.Area());
      CCanvasRenderer::FillPerPixel(grid, font, palette, style, plain);
      for (int j = 0; j < fast.Height(); ++j)
        ASSERT_EQ(std::memcmp(fast.Line(j), plain.Line(j), 3 * static_cast<std::size_t>(fast.Width())), 0)
            << "line " << j;

      const std::size_t bytesPerLine = 4 * static_cast<std::size_t>(fast.Width()) + 8;
      std::vector<std::uint8_t> bits(bytesPerLine * fast.Height(), 0xA5);
      CCanvasRenderer::Fill32(grid, font, palette, style, fast.Area(), bits.data(), bytesPerLine);
      for (int j = 0; j < fast.Height(); ++j) {
        for (int k = 0; k < fast.Width(); ++k) {
          std::uint32_t value;
          std::memcpy(&value, bits.data() + j * bytesPerLine + 4 * k, 4);
          ASSERT_EQ(value, 0xFF000000u | plain.PixelAt(fast.Area().left + k, fast.Area().top + j))
              << "pixel " << k << " of line " << j;
        }
        // Nothing beyond the shown width is touched.
        for (std::size_t b = 4 * fast.Width(); b < bytesPerLine; ++b)
          ASSERT_EQ(bits[j * bytesPerLine + b], 0xA5);
      }
    }
  }
}

TEST(CanvasRendererFastPathTest, FontsOfOtherWidthsFollowThePerPixelRule) {
  CGlyphFont font(5, 7, 256);
  for (std::size_t i = 0; i < font.pixelRows.size(); ++i)
    for (int p = 0; p < 5; ++p) font.pixelRows[i][p] = (i + p) % 3 == 0;
  CTextPalette palette(16);
  palette.SetDefaultColours();
  CRowCellGrid grid(9, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) grid.SetCell(x, y, static_cast<cell>(x * 7919 + y * 104729));
  const PixelRect clip{3, 2, 44, 27};
  const CRenderBuffer fast = CCanvasRenderer::Render(grid, font, palette, RenderStyle{}, clip);
  CRenderBuffer plain(clip);
  CCanvasRenderer::FillPerPixel(grid, font, palette, RenderStyle{}, plain);
  std::vector<std::uint32_t> wide(static_cast<std::size_t>(clip.Width() * clip.Height()));
  CCanvasRenderer::Fill32(grid, font, palette, RenderStyle{}, clip, reinterpret_cast<std::uint8_t*>(wide.data()),
                          4 * static_cast<std::size_t>(clip.Width()));
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) {
      ASSERT_EQ(fast.PixelAt(x, y), plain.PixelAt(x, y)) << x << "," << y;
      ASSERT_EQ(wide[(y - clip.top) * clip.Width() + (x - clip.left)], 0xFF000000u | plain.PixelAt(x, y));
    }
}

// A table of pictures and rectangles chosen by hand, each kind of cell beside each kind of
// edge: every pixel of the fast 24-bit fill, of the 32-bit fill and of the per-pixel rule
// itself must equal the colour worked out here from the cell, the glyph and the palette.
struct FastPathPicture {
  const char* name;
  int paletteCount;                    // below 16: the upper colours answer black
  cell (*cellAt)(int x, int y);        // on a 16 x 16 grid
};

struct FastPathClip {
  const char* name;
  PixelRect clip;  // the picture is 128 x 256 pixels
};

const FastPathPicture kFastPathPictures[] = {
    // Attribute x + 16y: every foreground on every background, bright ones and the blink
    // bit (bit 7, a bright background here) included.
    {"every attribute", 16, [](int x, int y) { return MakeCell(x + 16 * y, 65 + (x + y) % 26); }},
    {"bright backgrounds, full and empty glyphs", 16,
     [](int x, int y) { return MakeCell(0x80 | (x & 0x70) | (y & 0x0F), (x + y) % 2 ? 219 : 0); }},
    {"foreground equal to background", 16, [](int x, int y) { return MakeCell(0x11 * ((x + y) % 16), x * 16 + y); }},
    {"every character on one attribute", 16, [](int x, int y) { return MakeCell(0x1E, x + 16 * y); }},
    {"bright colours off a short palette", 8, [](int x, int y) { return MakeCell(x + 16 * y, 255 - x - 16 * y); }},
};

const FastPathClip kFastPathClips[] = {
    {"whole picture", {0, 0, 128, 256}},
    {"left edge inside a cell", {3, 0, 128, 256}},
    {"right edge inside a cell", {0, 0, 125, 256}},
    {"both edges inside one cell", {2, 3, 6, 9}},
    {"from the last pixel of one cell to the first of another", {7, 15, 17, 33}},
    {"last pixel column", {127, 0, 128, 256}},
    {"first pixel", {0, 0, 1, 1}},
    {"last pixel", {127, 255, 128, 256}},
    {"reaching off every edge", {-20, -20, 200, 300}},
    {"off the top left", {-9, -17, 11, 21}},
    {"off the bottom right", {117, 245, 140, 270}},
    {"width not a multiple of 8, odd start", {13, 29, 13 + 61, 29 + 5}},
};

TEST(CanvasRendererFastPathTest, TableOfColoursAndEdgesMatchesThePerPixelRule) {
  CGlyphFont font(8, 16, 250);  // glyphs 250..255 lie off the font: background only
  for (int g = 0; g < 250; ++g)
    for (int r = 0; r < 16; ++r)
      for (int p = 0; p < 8; ++p)
        font.pixelRows[g * font.rowsPerGlyph + r][p] = g == 219 ? 1 : g == 0 ? 0 : (g * 13 + r * 5 + p * 3) % 5 < 2;
  for (const FastPathPicture& picture : kFastPathPictures) {
    CTextPalette palette(16);
    palette.SetDefaultColours();
    palette.count = picture.paletteCount;
    CRowCellGrid grid(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) grid.SetCell(x, y, picture.cellAt(x, y));
    auto expected = [&](int x, int y) {
      const cell v = grid.GetCell(x / 8, y / 16);
      const bool set = font.GetPixelRow(CellCharacter(v), y % 16)[x % 8] != 0;
      return palette.GetPixelValue(set ? CellAttribute(v) & 0x0F : CellAttribute(v) >> 4);
    };
    for (const FastPathClip& c : kFastPathClips) {
      SCOPED_TRACE(::testing::Message() << picture.name << ", " << c.name);
      const CRenderBuffer fast = CCanvasRenderer::Render(grid, font, palette, RenderStyle{}, c.clip);
      const PixelRect shown = c.clip.Intersected(PixelRect{0, 0, 128, 256});
      ASSERT_EQ(fast.Area(), shown);
      CRenderBuffer plain(shown);
      CCanvasRenderer::FillPerPixel(grid, font, palette, RenderStyle{}, plain);
      const std::size_t stride = 4 * static_cast<std::size_t>(shown.Width());
      std::vector<std::uint8_t> bits(stride * shown.Height());
      CCanvasRenderer::Fill32(grid, font, palette, RenderStyle{}, shown, bits.data(), stride);
      for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x) {
          const std::uint32_t want = expected(x, y);
          ASSERT_EQ(fast.PixelAt(x, y), want) << "fast, pixel " << x << "," << y;
          ASSERT_EQ(plain.PixelAt(x, y), want) << "per pixel, pixel " << x << "," << y;
          std::uint32_t wide;
          std::memcpy(&wide, bits.data() + (y - shown.top) * stride + 4 * (x - shown.left), 4);
          ASSERT_EQ(wide, 0xFF000000u | want) << "32-bit, pixel " << x << "," << y;
        }
    }
  }
}

}  // namespace
