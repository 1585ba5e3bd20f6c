/*
 * Turns a word into a block of cells in two passes. Render first looks up each character through
 * LetterFor, collecting glyphs and noting what the font lacks, then adds up widths and gaps to
 * size the block and copies the cells in from left to right. The size has to be known before any
 * cell is placed, because a cell's index depends on the block's full width. Nothing is kept
 * between calls; the returned block carries the whole result.
 */
#include "big_letters/big_letter_renderer.h"

#include <algorithm>
#include <vector>

#include "big_letters/outline_styles.h"
#include "big_letters/tdf_font.h"

namespace {

constexpr int kHardBlank = 0xFF;

// The cell a font's code stands for, in a block or outline font's current colours or a
// colour font's own.
cell CellFor(const CTdfFont& font, const CTdfCell& c, const CBigLetterRenderer::Options& options) {
  int code = c.code;
  if (font.GetKind() == CTdfFont::Kind::kOutline) code = COutlineStyles::Character(options.outlineStyle, code);
  // Done after the outline lookup, so 0xFF becomes a blank whichever way it arose. Render still
  // marks such a cell present, unlike a marker's cell.
  if (code == kHardBlank) code = kBlankCharacter;
  return MakeCell(font.GetKind() == CTdfFont::Kind::kColour ? c.attribute : options.attribute, code);
}

}  // namespace

int CBigLetterRenderer::LetterFor(const CTdfFont& font, int code) {
  if (font.Has(code)) return code;
  // 'g' (103) tries 71 and 'G' (71) tries 103. Codes outside the two plain alphabets have no other
  // case and give -1.
  const int other = code >= 'a' && code <= 'z' ? code - 32 : code >= 'A' && code <= 'Z' ? code + 32 : -1;
  return other >= 0 && font.Has(other) ? other : -1;
}

int CBigLetterRenderer::SpaceWidth(const CTdfFont& font) {
  int total = 0, count = 0;
  for (int code = CTdfFont::kFirst; code <= CTdfFont::kLast; ++code) {
    if (!font.Has(code)) continue;
    total += font.Glyph(code).width;
    ++count;
  }
  // Half the whole-number average, rounded up: a total of 20 over 3 letters averages 6 and gives
  // 3, while an average of 7 gives 4. A font without letters gives 1 and so never divides by zero.
  return count == 0 ? 1 : std::max(1, (total / count + 1) / 2);
}

CBigLetterBlock CBigLetterRenderer::Render(const CTdfFont& font, const std::string& word, const Options& options) {
  CBigLetterBlock block;
  // Each character's glyph, or a space's width alone (an empty glyph of that width).
  std::vector<CTdfGlyph> glyphs;
  int spaceWidth = -1;  // worked out at the first space
  const std::size_t letters = std::min(word.size(), kMaxLetters);
  for (std::size_t i = 0; i < letters; ++i) {
    const int code = static_cast<unsigned char>(word[i]);
    if (code == kBlankCharacter) {
      // SpaceWidth parses every letter the font has, so one result serves all the spaces of the
      // word.
      if (spaceWidth < 0) spaceWidth = SpaceWidth(font);
      CTdfGlyph space;
      space.width = spaceWidth;
      glyphs.push_back(space);
      continue;
    }
    const int drawn = LetterFor(font, code);
    if (drawn < 0) {
      if (block.missing.find(static_cast<char>(code)) == std::string::npos) block.missing += static_cast<char>(code);
      continue;
    }
    glyphs.push_back(font.Glyph(drawn));
  }
  const int gap = font.LetterGap();
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // The gap goes between glyphs but not after the last: widths 5 and 3 with a gap of 1 make 9.
    // Spaces count as glyphs here, so they have gaps too.
    block.width += glyphs[i].width + (i + 1 < glyphs.size() ? gap : 0);
    block.height = std::max(block.height, glyphs[i].height);
  }
  // A word of spaces alone has a width but no height and ends here as well. The missing characters
  // are still handed back.
  if (block.width == 0 || block.height == 0) return CBigLetterBlock{0, 0, {}, {}, block.missing};
  const std::size_t cells = static_cast<std::size_t>(block.width) * block.height;
  block.cells.assign(cells, kBlankCell);
  block.present.assign(cells, 0);
  int left = 0;
  for (const CTdfGlyph& glyph : glyphs) {
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x) {
        const CTdfCell& c = glyph.At(x, y);
        if (c.kind != CTdfCell::kCode) continue;
        // With a block 9 wide, cell (1, 2) of a glyph starting at column 6 lands at 2 * 9 + 6 + 1
        // = 25.
        const std::size_t i = static_cast<std::size_t>(y) * block.width + left + x;
        block.cells[i] = CellFor(font, c, options);
        block.present[i] = 1;
      }
    left += glyph.width + gap;
  }
  return block;
}
