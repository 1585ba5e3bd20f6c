// What the screen draws besides the picture's own pixels, as plain pixel work: the grid
// over the picture every N cells, and the reference image under it with the picture
// mixed over at an opacity.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/text_palette.h"
#include "view_renderer/grid_overlay.h"
#include "view_renderer/reference_layer.h"

namespace {

// 32-bit pixels of an area of picture pixels, each its own colour to begin with.
struct Pixels {
  explicit Pixels(const PixelRect& a) : area(a), bits(static_cast<std::size_t>(a.Width() * a.Height())) {
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) bits[Index(x, y)] = Original(x, y);
  }
  static std::uint32_t Original(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x * 37) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y * 53) & 0xFF) << 8 | static_cast<std::uint32_t>((x + y) & 0xFF);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - area.top) * area.Width() + static_cast<std::size_t>(x - area.left);
  }
  std::uint32_t At(int x, int y) const { return bits[Index(x, y)]; }
  std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(bits.data()); }
  std::size_t BytesPerLine() const { return 4 * static_cast<std::size_t>(area.Width()); }
  PixelRect area;
  std::vector<std::uint32_t> bits;
};

TEST(GridOverlay, ALineOfOnePixelAlongEveryNthColumnAndRowOfCells) {
  const struct {
    int spacing, cellWidth, cellHeight;
    PixelRect area;
  } cases[] = {
      {2, 8, 16, {0, 0, 40, 70}},
      {3, 16, 32, {17, 33, 150, 130}},  // zoom 2, an area that starts between lines
      {1, 9, 16, {5, 0, 40, 40}},       // 9-pixel columns, a line every cell
      {4, 8, 16, {32, 64, 33, 65}},     // one pixel, on both lines
  };
  for (const auto& c : cases) {
    Pixels p(c.area);
    CGridOverlay(c.spacing, c.cellWidth, c.cellHeight).Draw(c.area, p.Bits(), p.BytesPerLine());
    int lines = 0;
    for (int y = c.area.top; y < c.area.bottom; ++y)
      for (int x = c.area.left; x < c.area.right; ++x) {
        const bool on = x % (c.spacing * c.cellWidth) == 0 || y % (c.spacing * c.cellHeight) == 0;
        lines += on ? 1 : 0;
        ASSERT_EQ(p.At(x, y), on ? CGridOverlay::Shade(Pixels::Original(x, y)) : Pixels::Original(x, y))
            << "spacing " << c.spacing << " at " << x << "," << y;
      }
    EXPECT_GT(lines, 0) << "spacing " << c.spacing;
  }
}

TEST(GridOverlay, ItsShadeShowsOverEveryColourOfThePalette) {
  CTextPalette palette(16);
  palette.SetDefaultColours();
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t colour = 0xFF000000u | palette.GetPixelValue(i);
    const std::uint32_t shade = CGridOverlay::Shade(colour);
    int most = 0;
    for (int shift : {16, 8, 0}) {
      const int d = static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((shade >> shift) & 0xFF);
      most = std::max(most, d < 0 ? -d : d);
    }
    EXPECT_GE(most, 0x40) << "colour " << i;
  }
  EXPECT_EQ(CGridOverlay::Shade(0xFF000000u), 0xFF808080u);  // lighter over black
  EXPECT_EQ(CGridOverlay::Shade(0xFFFFFFFFu), 0xFF7F7F7Fu);  // darker over white
}

TEST(ReferenceLayer, ThePictureIsMixedOverTheImageWhereItReaches) {
  EXPECT_EQ(CReferenceLayer::Mix(0xFF102030u, 0xFFF0E0D0u, 100), 0xFF102030u);
  EXPECT_EQ(CReferenceLayer::Mix(0xFF102030u, 0xFFF0E0D0u, 0), 0xFFF0E0D0u);
  EXPECT_EQ(CReferenceLayer::Mix(0xFF000000u, 0xFFFFFFFFu, 50), 0xFF808080u);
  EXPECT_EQ(CReferenceLayer::Mix(0xFFFF0000u, 0xFF0000FFu, 25), 0xFF4000BFu);

  // A 3 x 2 image at zoom 2 covers 6 x 4 screen pixels; an area reaching past it.
  std::vector<std::uint32_t> image = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0x000000u, 0x808080u};
  CReferenceLayer layer(3, 2, image);
  layer.SetOpacity(30);
  const PixelRect area{1, 1, 9, 7};
  Pixels p(area);
  layer.Blend(area, 2, p.Bits(), p.BytesPerLine());
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const bool under = x < 6 && y < 4;
      const std::uint32_t want =
          under ? CReferenceLayer::Mix(Pixels::Original(x, y), image[(y / 2) * 3 + x / 2], 30) : Pixels::Original(x, y);
      EXPECT_EQ(p.At(x, y), want) << x << "," << y;
    }
}

TEST(ReferenceLayer, AnImageWhosePixelsDoNotMatchItsSizeIsNone) {
  EXPECT_TRUE(CReferenceLayer(3, 2, std::vector<std::uint32_t>(5)).IsEmpty());
  EXPECT_FALSE(CReferenceLayer(3, 2, std::vector<std::uint32_t>(6)).IsEmpty());
  CReferenceLayer layer(1, 1, {0u});
  layer.SetOpacity(140);
  EXPECT_EQ(layer.Opacity(), 100);
  layer.SetOpacity(-3);
  EXPECT_EQ(layer.Opacity(), 0);
}

}  // namespace
