// Typed Unicode text to character codes and back.

#include <gtest/gtest.h>

#include <vector>

#include "model/code_page_437.h"

namespace {

TEST(CodePage437Test, KnownCharactersBothWays) {
  // Code 127 is listed twice because both U+007F and U+2302 encode to it, while line decoding
  // gives back only U+2302, as checked below.
  const std::vector<std::pair<char32_t, int>> cases = {
      {U'A', 65},      {U' ', 32},      {U'~', 126},     {0x7F, 127},
      {U'\u263A', 1},  {U'\u25BC', 31}, {U'\u00B6', 20}, {U'\u2302', 127},
      {U'\u00C7', 128}, {U'\u00DF', 225}, {U'\u2588', 219}, {U'\u00A0', 255},
      {U'\u2591', 176}, {U'\u2593', 178}, {U'\u2550', 205}, {U'\u00B5', 230},
  };
  for (auto [unicode, code] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(UnicodeToCp437(unicode), code);
  }
  EXPECT_EQ(Cp437ToUnicode(65), U'A');
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263A');
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(Cp437ToUnicode(219), U'\u2588');
}

// Passing also proves that the 256 codes decode to 256 different characters: if two codes shared
// one, it could encode back to only one of them.
TEST(CodePage437Test, EveryCodeRoundTrips) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(code)), code) << code;
  }
}

TEST(CodePage437Test, CharactersWithoutAFormAndCodesOutOfRange) {
  // U+0080 has no code, though 0x80 is itself a valid code, and 0x110000 lies one past the last
  // Unicode code point.
  for (char32_t c : {U'\u20AC', U'\u4E00', U'\U0001F600', char32_t{0x80}, char32_t{0x110000}}) {
    EXPECT_EQ(UnicodeToCp437(c), -1) << static_cast<unsigned>(c);
  }
  EXPECT_EQ(Cp437ToUnicode(256), U'\uFFFD');
  EXPECT_EQ(Cp437ToUnicode(-1), U'\uFFFD');
}

}  // namespace
