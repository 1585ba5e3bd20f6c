/*
 * Treats a character cell as two stacked colours and builds the cell that changes one of them.
 * Write reads the old pair through Read, keeps the other half where it can, and picks the
 * character whose foreground half needs the colour a background cannot show.
 */
#include "editor/half_block_pixels.h"

namespace {

constexpr int kDarkColours = 8;

bool ShowsBackgroundOnly(int ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

}  // namespace

bool CHalfBlockPixels::IsPixelCell(cell value) {
  const int ch = CellCharacter(value);
  return ch == kUpperHalf || ch == kLowerHalf || ch == kFullBlock || ShowsBackgroundOnly(ch);
}

CHalfBlockPixels::Colours CHalfBlockPixels::Read(cell value) {
  const int fg = CellAttribute(value) & 0x0F;
  const int bg = CellAttribute(value) >> 4;
  switch (CellCharacter(value)) {
    case kUpperHalf:
      return {fg, bg};
    case kLowerHalf:
      return {bg, fg};
    case kFullBlock:
      return {fg, fg};
    default:
      return {bg, bg};
  }
}

// With iCE colours off, writing 12 below an upper 4 gives a lower half block, 12 on 4; writing 1
// below an upper 12 gives an upper half block, 12 on 1.
cell CHalfBlockPixels::Write(cell old, bool lower, int colour, bool iceColours) {
  colour &= 0x0F;
  const int maxBackground = iceColours ? 15 : kDarkColours - 1;
  const Colours now = Read(old);
  const int other = lower ? now.upper : now.lower;
  if (other == colour) {
    // Both halves alike: a full block, over the background the cell had.
    int bg = CellAttribute(old) >> 4;
    if (bg > maxBackground) bg = NearestBackground(bg);
    return MakeCell((bg << 4) | colour, kFullBlock);
  }
  // The half that carries the foreground is drawn by the character.
  const int newHalf = lower ? kLowerHalf : kUpperHalf;
  const int otherHalf = lower ? kUpperHalf : kLowerHalf;
  if (other <= maxBackground) return MakeCell((other << 4) | colour, newHalf);
  if (colour <= maxBackground) return MakeCell((colour << 4) | other, otherHalf);
  // Both colours are too bright for a background here: 14 written beside 12 leaves 14 on 4.
  return MakeCell((NearestBackground(other) << 4) | colour, newHalf);
}
