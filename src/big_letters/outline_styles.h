#pragma once
// The character sets an outline font is drawn with. An outline letter is drawn in slot
// letters 'A' to 'R', each a part of a line around the letter's strokes; a set gives the
// code-page-437 character of every slot:
//   A top edge      B bottom edge    C left edge      D right edge
//   E top-left      F top-right      (outer corners, where a top edge turns down)
//   G bottom-left   H bottom-right   (inner corners, where an edge turns into a top edge)
//   I bottom-left   J bottom-right   (outer corners, where a bottom edge turns up)
//   K top-left      L top-right      (inner corners, where an edge turns into a bottom edge)
//   M tee to the left   N tee to the right   O a hole (blank)
//   P tee upwards       Q tee downwards      R a crossing
// So a set may draw the edges on top and the edges below differently (raised letters).
// '@' inside a letter is its fill, a blank like the hole.

#include <string>

class COutlineStyles {
 public:
  static int Count();
  static std::string Name(int style);
  // The character that slot (a code 'A' .. 'R', '@') is drawn with in style; any other
  // code is drawn as itself. A style out of range is the first.
  static int Character(int style, int code);
  // code is one the set replaces.
  static bool IsSlot(int code) { return (code >= 'A' && code <= 'R') || code == '@'; }
};
