/*
 * Moves cells along a ramp from blank through three shades to the full block, one step lighter
 * with Ctrl and one step denser without.
 */
#include "editor/shading_tool.h"

#include <algorithm>

#include "editor/editor.h"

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

int StepOf(int ch) {
  for (int i = 0; i <= kLast; ++i)
    if (kSteps[i] == ch) return i;
  return 0;  // any other character counts as blank
}

}  // namespace

void CShadingTool::Dab(CEditor& editor, int x, int y, int modifiers) {
  // A cell already in m_stepped is passed over, so lingering on it does not step it again.
  if (!m_stepped.insert({x, y}).second) return;
  const int attribute = editor.Attribute();
  const int delta = (modifiers & kToolCtrl) != 0 ? -1 : 1;
  editor.Paint(x, y, [attribute, delta](cell old) {
    // From 0xB1, step 2, a dab gives 0xB2, or 0xB0 with Ctrl. A letter counts as step 0 and
    // becomes 0xB0, or a blank with Ctrl; the clamp holds both ends.
    const int step = std::clamp(StepOf(CellCharacter(old)) + delta, 0, kLast);
    return MakeCell(attribute, kSteps[step]);
  });
}
