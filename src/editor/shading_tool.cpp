#include "editor/shading_tool.h"

#include <algorithm>

#include "editor/editor.h"
#include "model/picture.h"

namespace {

const char* const kIcon[] = {
    "16 16 5 1",
    "  c None",
    "# c #000000",
    ". c #808080",
    ": c #606060",
    "% c #303030",
    "################",
    "#  . .##::##%%%#",
    "# .  . #::#%%%%#",
    "#  .  .#:::#%%%#",
    "# .  . #::#%%%%#",
    "#  . .##::##%%%#",
    "# .  . #::#%%%%#",
    "#  .  .#:::#%%%#",
    "# .  . #::#%%%%#",
    "#  . .##::##%%%#",
    "# .  . #::#%%%%#",
    "#  .  .#:::#%%%#",
    "# .  . #::#%%%%#",
    "#  . .##::##%%%#",
    "# .  . #::#%%%%#",
    "################",
};

}  // namespace

const char* const* CShadingTool::Icon() { return kIcon; }

namespace {

constexpr int kSteps[] = {' ', 0xB0, 0xB1, 0xB2, 0xDB};
constexpr int kLast = 4;

// Where ch stands among the steps; -1 for any other character.
int StepOf(int ch) {
  for (int i = 0; i <= kLast; ++i)
    if (kSteps[i] == ch) return i;
  return -1;
}

// A cell as a shade of the brush's colour over a ground colour: how far the colour has
// come (0 none, kLast the full block) and what it lies on.
struct Shade {
  int step;
  int ground;
};

Shade ShadeOf(cell old, int colour) {
  const int fg = CellAttribute(old) & 0x0F;
  const int bg = CellAttribute(old) >> 4;
  const int step = StepOf(CellCharacter(old));
  // A full block of another colour is that colour's ground, to shade over.
  if (step == kLast) return fg == colour ? Shade{kLast, bg} : Shade{0, fg};
  if (step > 0) {
    if (fg == colour) return {step, bg};
    if (bg == colour) return {kLast - step, fg};  // the same look, written the other way round
  }
  // Blank, a shade of other colours or any other character: it lies on its background.
  return {0, bg};
}

// The cell that shows shade; a bright ground where bit 7 blinks is no background, so the
// shade is written the other way round (the ground as the character's colour), or as the
// ground's full block where nothing of the colour is left.
cell CellOf(Shade shade, int colour, bool iceColours) {
  const bool brightGround = shade.ground >= 8 && !iceColours;
  if (shade.step == 0)
    return brightGround ? MakeCell(shade.ground, kSteps[kLast]) : MakeCell(shade.ground << 4 | colour, ' ');
  if (brightGround && shade.step < kLast && colour < 8)
    return MakeCell(colour << 4 | shade.ground, kSteps[kLast - shade.step]);
  const int ground = iceColours ? shade.ground : shade.ground & 7;
  return MakeCell(ground << 4 | colour, kSteps[shade.step]);
}

}  // namespace

void CShadingTool::Dab(CEditor& editor, int x, int y, int modifiers) {
  if (!m_stepped.insert({x, y}).second) return;
  const CPicture* picture = editor.Picture();
  if (picture == nullptr) return;
  const int colour = editor.Attribute() & 0x0F;
  const bool iceColours = picture->iceColours;
  const int delta = (modifiers & kToolCtrl) != 0 ? -1 : 1;
  editor.Paint(x, y, [colour, iceColours, delta](cell old) {
    Shade shade = ShadeOf(old, colour);
    // Past the full block, or back where there is none of the colour, nothing changes.
    const int step = std::clamp(shade.step + delta, 0, kLast);
    if (step == shade.step) return old;
    shade.step = step;
    return CellOf(shade, colour, iceColours);
  });
}
