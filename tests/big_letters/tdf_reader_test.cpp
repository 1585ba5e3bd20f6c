// The big-letter font reader on files made by the test writer: every kind of font, and
// files damaged in each way the reader must catch, with what it says of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "big_letters/tdf_reader.h"
#include "support/tdf_writer.h"

namespace {

using Kind = CTdfFont::Kind;
using Bytes = std::vector<std::uint8_t>;

// The sound font of these tests. The '&' in A's second row is read as a marker, so that row holds
// a character, the marker and another character.
CTdfWriter::Font BlockFont(const std::string& name) {
  return {name, Kind::kBlock, 1, {{'A', {"\xDB\xDB", "\xDB&\xDB"}}, {'B', {"\xDC"}}}};
}

// Reads bytes; the fonts' names in order.
std::vector<std::string> Names(const CTdfReader& reader) {
  std::vector<std::string> names;
  for (const CTdfFont& f : reader.fonts) names.push_back(f.Name());
  return names;
}

// Puts a newline after each problem, so one search finds a text in whichever problem holds it and
// a failing check prints them all.
std::string AllProblems(const CTdfReader& reader) {
  std::string all;
  for (const std::string& p : reader.problems) all += p + "\n";
  return all;
}

TEST(TdfReader, ReadsEveryKindOfFontOfAFileWithTheirLettersAsStored) {
  // H is declared 3 x 2 but its first row has only two characters, which leaves (2, 0) without a
  // cell. The spacing of 3 gives a letter gap of 2, one less.
  const CTdfWriter::Font outline{"LINES", Kind::kOutline, 3, {{'H', {"AB", "C@D"}, {}, 3, 2}}};
  // Each character of a colour font is paired with the attribute at the same place: 0xB0 with
  // 0x4E, 0xDB with 0x1F.
  const CTdfWriter::Font colour{"FLAME", Kind::kColour, 1, {{'!', {"\xB0\xDB"}, {{0x4E, 0x1F}}}}};
  const Bytes bytes = CTdfWriter::Write({outline, BlockFont("BRICK"), colour});
  CTdfReader reader;
  ASSERT_TRUE(reader.Read(bytes.data(), bytes.size())) << reader.error;
  EXPECT_TRUE(reader.problems.empty()) << AllProblems(reader);
  // This must end the test on a mismatch, because the checks below index the fonts by their place
  // in the list.
  ASSERT_EQ(Names(reader), (std::vector<std::string>{"LINES", "BRICK", "FLAME"}));
  EXPECT_EQ(reader.fonts[0].GetKind(), Kind::kOutline);
  EXPECT_EQ(reader.fonts[0].Spacing(), 3);
  EXPECT_EQ(reader.fonts[0].LetterGap(), 2);
  EXPECT_EQ(reader.fonts[1].GetKind(), Kind::kBlock);
  EXPECT_EQ(reader.fonts[2].GetKind(), Kind::kColour);

  const CTdfGlyph h = reader.fonts[0].Glyph('H');
  EXPECT_EQ(h.width, 3);
  EXPECT_EQ(h.height, 2);
  EXPECT_EQ(h.At(1, 1).code, '@');
  EXPECT_EQ(h.At(2, 0).kind, CTdfCell::kNone);  // past the end of its row
  EXPECT_FALSE(reader.fonts[0].Has('A'));
  EXPECT_TRUE(reader.fonts[0].Glyph('A').cells.empty());

  const CTdfGlyph a = reader.fonts[1].Glyph('A');
  EXPECT_EQ(a.At(1, 1).kind, CTdfCell::kMarker);
  EXPECT_EQ(a.At(2, 1).code, 0xDB);
  EXPECT_EQ(reader.fonts[1].LetterCount(), 2);

  const CTdfGlyph bang = reader.fonts[2].Glyph('!');
  EXPECT_EQ(bang.At(0, 0), (CTdfCell{CTdfCell::kCode, 0xB0, 0x4E}));
  EXPECT_EQ(bang.At(1, 0), (CTdfCell{CTdfCell::kCode, 0xDB, 0x1F}));
}

// A file the reader refuses as a whole.
TEST(TdfReader, RefusesWhatIsNoFontFileWithAMessage) {
  Bytes good = CTdfWriter::Write({BlockFont("X")});
  Bytes noMark = good;
  noMark[5] = 'x';
  Bytes noEof = good;
  noEof[19] = 0;
  // One byte over the limit, with a sound font copied to the front, so the mark is right and only
  // the size can be the reason for refusing it.
  Bytes huge(CTdfReader::kMaxFileBytes + 1, 0);
  std::copy(good.begin(), good.end(), huge.begin());
  const struct {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"empty", {}, "not a TheDraw font file"},
      {"mark cut short", Bytes(good.begin(), good.begin() + 12), "not a TheDraw font file"},
      {"another mark", noMark, "not a TheDraw font file"},
      {"no end-of-file byte in the mark", noEof, "not a TheDraw font file"},
      {"larger than any font file", huge, "larger than 4 MiB"},
  };
  for (const auto& c : cases) {
    CTdfReader reader;
    EXPECT_FALSE(reader.Read(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_NE(reader.error.find(c.says), std::string::npos) << c.what << ": " << reader.error;
    EXPECT_TRUE(reader.fonts.empty()) << c.what;
  }
}

// A byte at offset of font f (counted from its signature) set to value.
Bytes Damaged(Bytes bytes, std::size_t offset, std::uint8_t value) {
  // The bytes are a copy, so the caller's file stays as it was for the next case. An offset
  // outside the file throws instead of writing elsewhere.
  bytes.at(CTdfReader::kMarkLength + offset) = value;
  return bytes;
}

// With the signature, the name's length byte, twelve bytes of name and four more before it, the
// kind is at 21, the data length at 23 and the letters' places at 25. Places take two bytes each
// from '!' on, so A's is at 25 + 2 * 32 = 89.
constexpr std::size_t kKind = 4 + 1 + 12 + 4;
constexpr std::size_t kDataLength = kKind + 2;
constexpr std::size_t kOffsets = kDataLength + 2;

// Damage inside a file: what is sound is kept, what is not is left out and said.
TEST(TdfReader, LeavesOutWhatIsDamagedAndSaysWhy) {
  // Damage goes into FIRST, so SECOND shows whether the reader still finds the next font.
  const Bytes two = CTdfWriter::Write({BlockFont("FIRST"), BlockFont("SECOND")});
  const std::size_t firstLength = CTdfReader::kFontHeaderLength + CTdfWriter::Make(BlockFont("FIRST")).Data().size();
  // The sound Z keeps the font alive when the letter under test is left out; a font whose only
  // letter is bad is dropped whole, as the case without an end shows.
  const auto glyphFont = [](CTdfWriter::Glyph g) {
    return CTdfWriter::Write({{"G", Kind::kBlock, 1, {std::move(g), {'Z', {"z"}}}}});
  };
  // Without the closing zero, the bytes 1, 2, 3 stand where another font would begin and are
  // reported. In afterEnd the zero stays, so the reader stops there and says nothing of what
  // follows.
  Bytes trailing = two;
  trailing.pop_back();
  trailing.insert(trailing.end(), {1, 2, 3});
  Bytes afterEnd = two;
  afterEnd.insert(afterEnd.end(), {9, 9, 9});
  // The data of letter A of FIRST with its end byte gone: it runs into B's bytes and on.
  Bytes noEnd = CTdfWriter::Write({{"E", Kind::kBlock, 1, {{'A', {"ab"}}}}});
  noEnd.erase(noEnd.end() - 2);  // the glyph's closing zero, before the file's own
  // The data length has to shrink with the erased byte. Otherwise the data would take in the
  // file's own closing zero, and the letter would seem to end properly.
  noEnd[CTdfReader::kMarkLength + kDataLength] -= 1;
  std::vector<CTdfWriter::Font> many(CTdfReader::kMaxFonts + 1, BlockFont("MANY"));
  Bytes longName = CTdfWriter::Write({BlockFont("ABCDEFGHIJKL")});
  // The name fills its twelve bytes while its length byte claims 40; the reader is expected to
  // stop at twelve and report no problem.
  longName[CTdfReader::kMarkLength + 4] = 40;

  const struct {
    const char* what;
    Bytes bytes;
    std::vector<std::string> fonts;
    const char* says;  // in the problems; empty: none
  } cases[] = {
      {"cut inside a header", Bytes(two.begin(), two.begin() + 100), {}, "ends inside its header"},
      {"cut inside the letters", Bytes(two.begin(), two.begin() + static_cast<long>(CTdfReader::kMarkLength + firstLength) - 3),
       {}, "the file ends after"},
      {"a kind nobody knows", Damaged(two, kKind, 7), {"SECOND"}, "kind this program does not know (7)"},
      {"a letter placed outside the data", Damaged(two, kOffsets + 2 * ('A' - '!'), 0xF0), {"FIRST", "SECOND"},
       "letter A was left out: its place lies outside"},
      {"a letter without its end", noEnd, {}, "runs past the end"},
      {"a row too wide", glyphFont({'A', {std::string(81, 'x')}}), {"G"}, "more than 80 cells wide"},
      {"too many rows", glyphFont({'A', std::vector<std::string>(26, "x")}), {"G"}, "more than 25 rows high"},
      {"a declared size too large", glyphFont({'A', {"x"}, {}, 200, 1}), {"G"}, "200 x 1 cells is more than 80 x 25"},
      {"no letters at all", CTdfWriter::Write({{"EMPTY", Kind::kBlock, 1, {}}}), {}, "it has no letters"},
      {"bytes after the fonts", trailing, {"FIRST", "SECOND"}, "begin no font"},
      {"bytes after the closing zero", afterEnd, {"FIRST", "SECOND"}, ""},
      {"more fonts than a file holds", CTdfWriter::Write(many), std::vector<std::string>(CTdfReader::kMaxFonts, "MANY"),
       "more than 64 fonts"},
      {"a name longer than a name", longName, {"ABCDEFGHIJKL"}, ""},
      {"no fonts", CTdfWriter::Write(std::vector<CTdfFont>{}), {}, "it holds no fonts"},
  };
  for (const auto& c : cases) {
    CTdfReader reader;
    // Damage inside a file is no refusal: Read returns true even when no font is left.
    ASSERT_TRUE(reader.Read(c.bytes.data(), c.bytes.size())) << c.what << ": " << reader.error;
    EXPECT_EQ(Names(reader), c.fonts) << c.what;
    // An empty text is found in any string, so the cases that expect no problem need a check of
    // their own.
    if (*c.says == '\0') {
      EXPECT_TRUE(reader.problems.empty()) << c.what << ": " << AllProblems(reader);
    } else {
      EXPECT_NE(AllProblems(reader).find(c.says), std::string::npos) << c.what << ": " << AllProblems(reader);
    }
  }
}

}  // namespace
