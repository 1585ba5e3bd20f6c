// A word laid out in big letters: where each letter goes, in which colours, what shows
// through, the outline sets, and the letters a font lacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "big_letters/big_letter_renderer.h"
#include "big_letters/outline_styles.h"
#include "support/tdf_writer.h"

namespace {

using Kind = CTdfFont::Kind;
using Options = CBigLetterRenderer::Options;

// The block as text, a row a line: its characters where present, '.' where the picture
// shows through.
std::vector<std::string> Text(const CBigLetterBlock& block) {
  std::vector<std::string> rows;
  for (int y = 0; y < block.height; ++y) {
    std::string row;
    for (int x = 0; x < block.width; ++x) row += block.IsPresent(x, y) ? static_cast<char>(CellCharacter(block.At(x, y))) : '.';
    rows.push_back(row);
  }
  return rows;
}

// Two letters of different heights and widths, a gap of one column (spacing 2).
const CTdfWriter::Font kBlock{"BLOCK", Kind::kBlock, 2,
                              {{'A', {"aaa", "a&a", "a"}}, {'B', {"bb", "b\xFF"}}, {'-', {"--"}, {}, 2, 1}}};

TEST(BigLetterRenderer, BlockLettersGoSideBySideInTheCurrentColoursWithTheFontsGap) {
  const CTdfFont font = CTdfWriter::Make(kBlock);
  const CBigLetterBlock block = CBigLetterRenderer::Render(font, "AB-", Options{0x1E, 0});
  // A's marker and the ends of its short row show the picture; B's hard blank is a blank.
  EXPECT_EQ(Text(block), (std::vector<std::string>{"aaa.bb.--", "a.a.b ...", "a........"}));
  EXPECT_TRUE(block.missing.empty());
  for (int y = 0; y < block.height; ++y)
    for (int x = 0; x < block.width; ++x)
      if (block.IsPresent(x, y)) {
        EXPECT_EQ(CellAttribute(block.At(x, y)), 0x1E) << x << "," << y;
      }
}

TEST(BigLetterRenderer, AColourFontKeepsItsOwnColours) {
  const CTdfFont font = CTdfWriter::Make({"HOT", Kind::kColour, 1, {{'A', {"\xDB\xB1", "\xDC"}, {{0x4C, 0x0E}, {0x71}}}}});
  const CBigLetterBlock block = CBigLetterRenderer::Render(font, "AA", Options{0x07, 0});
  EXPECT_EQ(Text(block), (std::vector<std::string>{"\xDB\xB1\xDB\xB1", "\xDC.\xDC."}));
  EXPECT_EQ(block.At(0, 0), MakeCell(0x4C, 0xDB));
  EXPECT_EQ(block.At(3, 0), MakeCell(0x0E, 0xB1));
  EXPECT_EQ(block.At(2, 1), MakeCell(0x71, 0xDC));
}

TEST(BigLetterRenderer, AnOutlineFontDrawsItsSlotsInTheChosenSetAndTheRestAsItself) {
  // Every slot once, the fill and the hole, and a character of its own ('x').
  const CTdfFont font = CTdfWriter::Make({"LINE", Kind::kOutline, 1, {{'A', {"ABCDEFGHI", "JKLMNOPQR", "@x"}}}});
  ASSERT_GE(COutlineStyles::Count(), 4);
  for (int style = 0; style < COutlineStyles::Count(); ++style) {
    const CBigLetterBlock block = CBigLetterRenderer::Render(font, "A", Options{0x0B, style});
    ASSERT_EQ(block.width, 9);
    for (int slot = 0; slot < 18; ++slot) {
      const int expected = COutlineStyles::Character(style, 'A' + slot);
      EXPECT_EQ(CellCharacter(block.At(slot % 9, slot / 9)), expected) << COutlineStyles::Name(style) << " " << char('A' + slot);
    }
    EXPECT_EQ(block.At(0, 2), MakeCell(0x0B, ' '));
    EXPECT_EQ(block.At(1, 2), MakeCell(0x0B, 'x'));
    EXPECT_EQ(CellCharacter(block.At(5, 1)), ' ') << "the hole";
  }
  // The sets differ where they should: single and double lines.
  EXPECT_EQ(COutlineStyles::Character(0, 'A'), 0xC4);
  EXPECT_EQ(COutlineStyles::Character(1, 'A'), 0xCD);
  EXPECT_EQ(COutlineStyles::Character(1, 'E'), 0xC9);
  EXPECT_EQ(COutlineStyles::Character(99, 'A'), COutlineStyles::Character(0, 'A'));
}

TEST(BigLetterRenderer, LettersTheFontLacksAreLeftOutAndNamedOnceAndCaseFallsBack) {
  const CTdfFont font = CTdfWriter::Make(kBlock);
  const struct {
    const char* word;
    std::vector<std::string> rows;
    const char* missing;
  } cases[] = {
      {"ab", {"aaa.bb", "a.a.b ", "a....."}, ""},        // lower case drawn as capitals
      {"AzBz?", {"aaa.bb", "a.a.b ", "a....."}, "z?"},   // skipped, the gap not doubled
      {"\x82" "A", {"aaa", "a.a", "a.."}, "\x82"},        // no e-acute in the font
      {"zz", {}, "z"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    const CBigLetterBlock block = CBigLetterRenderer::Render(font, c.word, Options{});
    EXPECT_EQ(Text(block), c.rows) << c.word;
    EXPECT_EQ(block.missing, c.missing) << c.word;
    EXPECT_EQ(block.IsEmpty(), c.rows.empty()) << c.word;
  }
}

TEST(BigLetterRenderer, ASpaceIsHalfTheAverageLetterAndShowsThePicture) {
  const CTdfFont font = CTdfWriter::Make(kBlock);
  // Widths 3, 2 and 2: an average of 2, so a space of 1; each side keeps its gap.
  EXPECT_EQ(CBigLetterRenderer::SpaceWidth(font), 1);
  const CBigLetterBlock block = CBigLetterRenderer::Render(font, "B A", Options{});
  EXPECT_EQ(Text(block), (std::vector<std::string>{"bb...aaa", "b ...a.a", ".....a.."}));
  const CBigLetterBlock spaces = CBigLetterRenderer::Render(font, "   ", Options{});
  EXPECT_TRUE(spaces.IsEmpty());
}

}  // namespace
