#pragma once
// Reads a big-letter font file (.tdf): its mark, then fonts one after another until a
// zero byte or the end. Nothing in the file is trusted: the file and every count are
// bounded, every offset is checked against the data it points into, and every letter is
// parsed once here, so what a font keeps is sound. A damaged letter is left out of its
// font, a damaged font out of the file, each with a line in problems that says why; a
// file that is not a font file at all is refused with error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "big_letters/tdf_font.h"

class CTdfReader {
 public:
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
  // The editor of the era kept at most 34 in a file.
  static constexpr std::size_t kMaxFonts = 64;
  static constexpr std::size_t kMarkLength = 20;  // 0x13, "TheDraw FONTS file", 0x1A
  static constexpr std::size_t kFontHeaderLength = 4 + 1 + CTdfFont::kNameLength + 4 + 1 + 1 + 2 + 2 * CTdfFont::kLetters;
  static constexpr std::uint8_t kFontSignature[4] = {0x55, 0xAA, 0x00, 0xFF};

  // false, with error set and no fonts, when data is no font file; otherwise the fonts
  // that are sound, and problems for what was left out.
  bool Read(const std::uint8_t* data, std::size_t size);

  std::vector<CTdfFont> fonts;
  std::vector<std::string> problems;
  std::string error;

 private:
  // The font whose header starts at at; where the next one would start, or 0 when the
  // file ends inside this one.
  std::size_t ReadFont(const std::uint8_t* data, std::size_t size, std::size_t at, std::size_t number);
};
