// The default colours and the two packed forms the view and the renderer use.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/text_palette.h"

namespace {

// Splits the value arithmetically, so the result does not depend on the machine's byte order:
// 0x00AB5700 gives {0, 87, 171, 0}.
std::array<int, 4> LowByteFirst(std::uint32_t v) {
  return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
          static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)};
}

struct ColourCase {
  int index;
  std::array<int, 4> colorRef;
  std::array<int, 4> pixelValue;
};

TEST(TextPaletteTest, PackedFormsByteByByte) {
  CTextPalette palette(16);
  palette.SetDefaultColours();
  // The two forms hold the same components with the first and third bytes swapped. Entry 1 is
  // 0xAB0000 as a colour reference and 0x0000AB as a pixel value; the top byte is zero in both.
  const std::vector<ColourCase> cases = {
      {0, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {1, {0, 0, 171, 0}, {171, 0, 0, 0}},
      {6, {171, 87, 0, 0}, {0, 87, 171, 0}},  // brown, not dark yellow
      {7, {171, 171, 171, 0}, {171, 171, 171, 0}},
      {8, {87, 87, 87, 0}, {87, 87, 87, 0}},
      {12, {255, 87, 87, 0}, {87, 87, 255, 0}},
      {15, {255, 255, 255, 0}, {255, 255, 255, 0}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(LowByteFirst(palette.GetColorRef(c.index)), c.colorRef);
    EXPECT_EQ(LowByteFirst(palette.GetPixelValue(c.index)), c.pixelValue);
  }
}

TEST(TextPaletteTest, DefaultsFillOnlyTheEntriesThatExist) {
  CTextPalette small(8);
  small.SetDefaultColours();
  // Eight entries of three components each make 24 values; the defaults must not grow the palette.
  EXPECT_EQ(small.entries.size(), 24u);
  EXPECT_EQ(small.GetColorRef(7), 0xABABABu);

  CTextPalette large(20);
  large.SetDefaultColours();
  EXPECT_EQ(large.GetColorRef(15), 0xFFFFFFu);
  // There are 16 default colours, so entries 16 to 19 keep their initial black.
  for (int i = 16; i < 20; ++i) EXPECT_EQ(large.GetColorRef(i), 0u) << i;
}

TEST(TextPaletteTest, IndexOutsideThePaletteIsBlack) {
  CTextPalette palette(8);
  palette.SetDefaultColours();
  // Index 15 is white in a 16-entry palette, so black here shows that the limit is the palette's
  // own size.
  for (int index : {8, 15, -1}) {
    EXPECT_EQ(palette.GetColorRef(index), 0u) << index;
    EXPECT_EQ(palette.GetPixelValue(index), 0u) << index;
  }
}

}  // namespace
