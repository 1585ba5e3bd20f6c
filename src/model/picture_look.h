#pragma once
// How a picture looks beyond its cells: its font, chosen by name or its own glyphs (an
// XBin file's), and its 16 colours. A value: what Properties changes as one step of
// undo, and what travels between the copies of a shared picture, so that everybody
// draws the cells alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPicture;

struct CPictureLook {
  static constexpr std::size_t kPaletteBytes = 48;
  // The most bytes own glyphs take: 512 glyphs of 32 rows.
  static constexpr std::size_t kMaxGlyphBytes = 512 * 32;

  // As the SAUCE record names it (CFontTable); empty when none was given.
  std::string fontName;
  // Red, green and blue of each of the 16 colours.
  std::array<std::uint8_t, kPaletteBytes> palette{};
  // The picture's own glyphs, 8 pixels wide, each ownHeight rows of a byte, ownCount of
  // them (256 or 512), as a font file holds them; ownHeight 0 when the named font is used.
  int ownHeight = 0;
  int ownCount = 0;
  std::vector<std::uint8_t> ownGlyphs;

  // No font name and the standard colours: every new picture's look.
  static CPictureLook Standard();
  static CPictureLook Of(const CPicture& picture);
  // Own glyphs of a height and count a picture may have, in the bytes they need; or none.
  bool Valid() const;
  bool HasOwnFont() const { return ownHeight > 0; }
  bool StandardPalette() const { return palette == Standard().palette; }
  // The font and colours into picture: its own glyphs, else the named font, or the
  // standard one for a name of no font here (false then). An invalid look changes nothing.
  bool ApplyTo(CPicture& picture) const;
  // What the font is called where the user chooses it: "IBM VGA50 (8 x 8)", "the file's
  // own font (8 x 12)", or the unknown name with what is drawn instead.
  std::string FontTitle() const;

  bool operator==(const CPictureLook&) const = default;
};
