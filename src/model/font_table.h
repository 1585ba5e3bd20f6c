#pragma once
// The fonts of the era the program ships (made at build time beside it, see tools/), by
// the names a picture's SAUCE record gives them. A picture whose record names no font is
// drawn in the first, IBM VGA, as every picture was before there were others.

#include <string>
#include <vector>

class CGlyphFont;

struct CFontChoice {
  const char* name;    // as a SAUCE record names it, and as Properties lists it
  int height;          // 8 pixels wide, this many high, 256 glyphs
  const char* file;    // beside the program
};

class CFontTable {
 public:
  // IBM VGA (8 x 16), IBM VGA50 (8 x 8), IBM EGA (8 x 14), in that order.
  static const std::vector<CFontChoice>& Fonts();
  static const CFontChoice& Standard() { return Fonts().front(); }
  // The font a SAUCE font name chooses, or null for a name of none here. A name may end
  // in its code page (" 437") or in a cell size ("IBM VGA 9x16"), which chooses the same
  // glyphs; the 9th pixel column is the record's letter spacing, not the name's. An empty
  // name chooses the standard font.
  static const CFontChoice* Find(const std::string& name);
  // The choice's glyphs into font (made 8 x height x 256 first, all background) from the
  // first place its file yields data; false when none does.
  static bool Load(const CFontChoice& choice, CGlyphFont& font);
  // What the user is told of a picture whose font name is of no font here.
  static std::string UnknownNote(const std::string& name);
};
