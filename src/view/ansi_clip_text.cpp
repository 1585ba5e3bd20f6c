#include "view/ansi_clip_text.h"

#include "model/code_page_437.h"
#include "view/cell_block.h"

namespace {

// The PC colour order (blue first) against the ANSI one (red first).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(int attribute) {
  const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x0F;
  // Bright foregrounds are bold, bright backgrounds blink, as on a text screen.
  std::string s = "\x1b[0";
  if (fg >= 8) s += ";1";
  if (bg >= 8) s += ";5";
  s += ";3" + std::to_string(kAnsiColour[fg & 7]);
  s += ";4" + std::to_string(kAnsiColour[bg & 7]) + "m";
  return s;
}

}  // namespace

std::string AnsiTextOf(const CCellBlock& block) {
  std::string out;
  for (int y = 0; y < block.height; ++y) {
    int current = -1;
    for (int x = 0; x < block.width; ++x) {
      const cell c = block.cells[static_cast<std::size_t>(y) * block.width + x];
      if (CellAttribute(c) != current) {
        current = CellAttribute(c);
        out += Sgr(current);
      }
      const int code = CellCharacter(c);
      AppendUtf8(out, code == 0 ? U' ' : Cp437ToUnicode(code));
    }
    out += "\x1b[0m\n";
  }
  return out;
}
