#pragma once
// Writes big-letter font files for tests and the fuzz target's round trip: from fonts
// described as rows of text (a colour font's attributes beside them), or from fonts as
// the reader keeps them. No font file is in the repository; the tests build theirs here.
//
//   CTdfWriter::Font f{"TINY", CTdfFont::Kind::kBlock, 1, {{'A', {"\xDB\xDB", "\xDB "}}}};
//   std::vector<std::uint8_t> bytes = CTdfWriter::Write({f});

#include <cstdint>
#include <string>
#include <vector>

#include "big_letters/tdf_font.h"

class CTdfWriter {
 public:
  struct Glyph {
    char letter = 'A';
    std::vector<std::string> rows;  // the stored bytes of each row ('&', 0xFF, slots as they are)
    // A colour font's attribute for each cell of each row; empty rows take 0x07.
    std::vector<std::vector<std::uint8_t>> attributes = {};
    int width = -1;   // -1: the longest row
    int height = -1;  // -1: the number of rows
  };
  struct Font {
    std::string name;
    CTdfFont::Kind kind = CTdfFont::Kind::kBlock;
    int spacing = 1;  // as stored: 1 is no gap
    std::vector<Glyph> glyphs;
  };

  static std::vector<std::uint8_t> Write(const std::vector<Font>& fonts);
  static std::vector<std::uint8_t> Write(const std::vector<CTdfFont>& fonts);
  // The font as the reader would keep it, without a file between.
  static CTdfFont Make(const Font& font);
  // The bytes of one glyph: width, height, the rows, the end.
  static std::vector<std::uint8_t> GlyphBytes(const Glyph& glyph, bool colour);
  // The file's mark and, for each font, its header and data, then the closing zero.
  static void AppendMark(std::vector<std::uint8_t>& out);
  static void AppendFont(std::vector<std::uint8_t>& out, const CTdfFont& font);
};
