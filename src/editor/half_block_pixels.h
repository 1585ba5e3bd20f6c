#pragma once
// Two pixels a cell, one above the other, drawn with the upper-half, lower-half and full
// block characters: how a cell reads as two pixel colours, and the cell that shows a new
// colour in one half while keeping the other.

#include "model/cell.h"

class CHalfBlockPixels {
 public:
  static constexpr int kUpperHalf = 0xDF;
  static constexpr int kLowerHalf = 0xDC;
  static constexpr int kFullBlock = 0xDB;

  struct Colours {
    int upper = 0;
    int lower = 0;
  };
  // Whether the cell shows only solid halves (a half or full block, or a blank-like
  // character); a letter or a line is no pixel pair.
  static bool IsPixelCell(cell value);
  // The colours of the two halves; a cell that is no pixel pair reads as its background.
  static Colours Read(cell value);
  // old with its lower (or upper) half in colour. Without iCE colours a background can
  // only be one of the first 8: where the two halves then cannot both be shown, the new
  // colour wins and the other half takes the nearest colour a background may have.
  static cell Write(cell old, bool lower, int colour, bool iceColours);
  // The background nearest to colour: a bright colour's dark twin (light blue to blue,
  // white to light grey), as the hardware's intensity bit pairs them.
  static int NearestBackground(int colour) { return colour & 7; }
};
