#pragma once
// One letter of a big-letter font as the file stores it: rows of cells, each a character
// code (with its own attribute in a colour font), a marker that leaves the picture's cell
// as it is, or nothing past the end of its row. What a code means (an outline slot, a
// hard blank) is the renderer's business: the glyph keeps the bytes as they were.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CTdfCell {
  enum Kind : std::uint8_t {
    kNone,    // past the end of the row: the picture shows through
    kMarker,  // '&': the font's own "nothing here", which keeps its column
    kCode,    // a character, with its attribute in a colour font
  };
  Kind kind = kNone;
  std::uint8_t code = 0;
  std::uint8_t attribute = 0;

  bool operator==(const CTdfCell&) const = default;
};

class CTdfGlyph {
 public:
  // The largest letter kept: a whole 80 x 25 screen. The fonts of the era stay far below.
  static constexpr int kMaxWidth = 80;
  static constexpr int kMaxHeight = 25;
  // The stream's bytes of meaning.
  static constexpr std::uint8_t kEnd = 0x00;
  static constexpr std::uint8_t kNewRow = 0x0D;
  static constexpr std::uint8_t kMarkerCode = '&';

  // The glyph whose bytes start at offset of the font's data (size bytes): its declared
  // width and height, then its rows, a colour font's characters each followed by an
  // attribute, rows ended by 0x0D and the whole by 0x00. false, with error set, when the
  // stream leaves the data before its end or grows past kMaxWidth x kMaxHeight.
  static bool Parse(const std::uint8_t* data, std::size_t size, std::size_t offset, bool colour,
                    CTdfGlyph& glyph, std::string& error);

  // The width and height the font gives the letter, as stored.
  int declaredWidth = 0;
  int declaredHeight = 0;
  // The letter's box: the declared size, or more where a row reaches further.
  int width = 0;
  int height = 0;
  std::vector<CTdfCell> cells;  // width x height, row after row

  const CTdfCell& At(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const CTdfGlyph&) const = default;
};
