// Half-block pixels: which character and colours show two halves, and what gives way
// where a background cannot have the colour it needs.

#include "editor/half_block_pixels.h"

#include <gtest/gtest.h>


namespace {

constexpr int kUpper = CHalfBlockPixels::kUpperHalf;
constexpr int kLower = CHalfBlockPixels::kLowerHalf;
constexpr int kFull = CHalfBlockPixels::kFullBlock;

// One pixel write: the cell before, which half gets which colour, whether iCE colours are on, and
// the cell that must result.
struct PixelCase {
  const char* name;
  cell before;
  bool lower;
  int colour;
  bool ice;
  cell after;
};

// Without iCE the background holds colours 0 to 7. Colour 12 under an upper 9 takes the foreground
// as a lower half, and the 9 darkens to 1: 0x1C. With iCE the 9 stays: 0x9C. A letter has no
// halves of its own: 'A' in 0x3F counts as colour 3 twice, so writing 5 on top gives 0x35.
const PixelCase kCases[] = {
    {"upper half on blank", kBlankCell, false, 4, false, MakeCell(0x04, kUpper)},
    {"lower half on blank", kBlankCell, true, 4, false, MakeCell(0x04, kLower)},
    {"both halves alike become a full block", MakeCell(0x04, kUpper), true, 4, false, MakeCell(0x04, kFull)},
    {"a bright other half stays the foreground", MakeCell(0x0C, kUpper), true, 2, false, MakeCell(0x2C, kUpper)},
    {"a dark other half goes to the background", MakeCell(0x04, kUpper), true, 12, false, MakeCell(0x4C, kLower)},
    {"bright over dark: the dark one is the background", MakeCell(0x02, kUpper), true, 12, false,
     MakeCell(0x2C, kLower)},
    {"two bright colours without iCE: the newer wins, the older darkens", MakeCell(0x09, kUpper), true, 12, false,
     MakeCell(0x1C, kLower)},
    {"two bright colours with iCE both stay", MakeCell(0x09, kUpper), true, 12, true, MakeCell(0x9C, kLower)},
    {"a full block's other half keeps its colour", MakeCell(0x0E, kFull), false, 1, false, MakeCell(0x1E, kLower)},
    {"a letter counts as its background", MakeCell(0x3F, 'A'), false, 5, false, MakeCell(0x35, kUpper)},
};

TEST(HalfBlockPixels, EachCaseGivesItsCell) {
  for (const PixelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CHalfBlockPixels::Write(c.before, c.lower, c.colour, c.ice), c.after);
    const CHalfBlockPixels::Colours read = CHalfBlockPixels::Read(c.after);
    // The half just written is the one read back, because the other may have been darkened to fit.
    EXPECT_EQ(c.lower ? read.lower : read.upper, c.colour);  // the new colour always shows
  }
}

}  // namespace
