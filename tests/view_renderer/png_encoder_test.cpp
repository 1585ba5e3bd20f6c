// The PNG encoder on pixel buffers of the test's own: indexed at the fewest bits that
// hold the colours while there are at most 256 of them, 8-bit RGB past that with each
// line's filter chosen by the usual rule; every pixel as it was given, read back by the
// tests' reader and by Qt's.

#include "view_renderer/png_encoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "support/png_decoder.h"
#include "view_renderer/png_palette.h"

namespace {

struct Pixels {
  int width;
  int height;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, line after line
};

// Distinct colours for distinct i below 65536.
std::uint32_t ColourNumber(unsigned i) { return (i & 0xFF) << 16 | ((i >> 8) & 0xFF) << 8 | ((i * 7) & 0xFF); }

// The buffer as a still image, indexed when its colours fit a palette.
std::vector<std::uint8_t> Encode(const Pixels& p) {
  CPngPalette palette;
  for (const std::uint32_t rgb : p.rgb) palette.Add(rgb);
  std::vector<std::uint8_t> png;
  const PngSink sink = [&png](const std::uint8_t* bytes, std::size_t count) {
    png.insert(png.end(), bytes, bytes + count);
    return true;
  };
  CPngEncoder encoder(sink, p.width, p.height, palette, 1);
  EXPECT_TRUE(encoder.Begin());
  EXPECT_TRUE(encoder.BeginFrame({0, 0, p.width, p.height}, 0, false));
  std::vector<std::uint8_t> line;
  for (int y = 0; y < p.height; ++y) {
    line.clear();
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t rgb = p.rgb[static_cast<std::size_t>(y * p.width + x)];
      if (encoder.Indexed()) {
        line.push_back(static_cast<std::uint8_t>(palette.IndexOf(rgb)));
      } else {
        line.insert(line.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                 static_cast<std::uint8_t>(rgb)});
      }
    }
    EXPECT_TRUE(encoder.PutLine(line.data()));
  }
  EXPECT_TRUE(encoder.EndFrame());
  EXPECT_TRUE(encoder.End());
  EXPECT_EQ(encoder.Error(), "");
  return png;
}

void ExpectPixels(const std::vector<std::uint8_t>& png, const Pixels& p, const DecodedPng& d) {
  ASSERT_EQ(d.width, p.width);
  ASSERT_EQ(d.height, p.height);
  QImage image;
  ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_EQ(image.size(), QSize(p.width, p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t want = p.rgb[static_cast<std::size_t>(y * p.width + x)];
      ASSERT_EQ(d.PixelAt(x, y), want) << x << "," << y;
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, want) << "Qt at " << x << "," << y;
    }
}

TEST(PngEncoderTest, ColoursUpTo256AreAPaletteOfTheFewestBitsAndMoreAreRgb) {
  struct Case {
    unsigned colours;
    int colourType;
    int bitDepth;
  };
  const Case cases[] = {{1, 3, 1},  {2, 3, 1},   {3, 3, 2},   {4, 3, 2},   {5, 3, 4},
                        {16, 3, 4}, {17, 3, 8},  {256, 3, 8}, {257, 2, 8}, {4096, 2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    // An odd width, so that the last byte of a packed line is part full.
    Pixels p{37, 123, {}};
    for (unsigned k = 0; k < 37u * 123u; ++k) p.rgb.push_back(ColourNumber(k % c.colours));
    const std::vector<std::uint8_t> png = Encode(p);
    DecodedPng d;
    ASSERT_EQ(DecodePng(png, d), "");
    EXPECT_EQ(d.colourType, c.colourType);
    EXPECT_EQ(d.bitDepth, c.bitDepth);
    if (c.colourType == 3) {
      EXPECT_EQ(d.palette.size(), c.colours);
    }
    ExpectPixels(png, p, d);
  }
}

// Lines made so that each filter is the one the rule picks, above many colours (so the
// image is RGB): each is undone exactly.
TEST(PngEncoderTest, EachLineOfAnRgbImageTakesTheFilterThatLeavesTheLeast) {
  const int width = 37;
  std::vector<std::vector<int>> grey(6, std::vector<int>(width));  // one value for red, green and blue
  for (int x = 0; x < width; ++x) {
    grey[0][x] = (40 * x) & 0xFF;   // a steady rise: sub
    grey[1][x] = grey[0][x];        // the line above again: up
    grey[2][x] = ((x > 0 ? grey[2][x - 1] : 0) + grey[1][x]) / 2;  // average
    grey[3][x] = x % 2 * 3;         // small values under large ones: none
    grey[4][x] = x < 18 ? (x * 73) % 251 : 100;
    grey[5][x] = x < 18 ? grey[4][x] : 7 * x;  // up on the left, sub on the right: Paeth
  }
  Pixels p{width, 16, {}};
  for (const std::vector<int>& line : grey)
    for (const int v : line) p.rgb.push_back(0x010101u * static_cast<std::uint32_t>(v));
  for (unsigned k = 0; k < 10u * width; ++k) p.rgb.push_back(ColourNumber(k + 1000));
  const std::vector<std::uint8_t> png = Encode(p);
  DecodedPng d;
  ASSERT_EQ(DecodePng(png, d), "");
  ASSERT_EQ(d.colourType, 2);
  const std::vector<int> chosen(d.filters.begin(), d.filters.begin() + 6);
  EXPECT_EQ(chosen[0], 1);
  EXPECT_EQ(chosen[1], 2);
  EXPECT_EQ(chosen[2], 3);
  EXPECT_EQ(chosen[3], 0);
  EXPECT_EQ(chosen[5], 4);
  ExpectPixels(png, p, d);
}

}  // namespace
