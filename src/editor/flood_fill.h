#pragma once
// Flood fill, 4-connected, bounded by the picture: the cells (or half-block pixels) that
// join the start through neighbours alike, found span by span with a stack of its own so
// no picture is too large for it. Memory is one bit a cell (or pixel) besides the stack.

#include <vector>

#include "core/cell_run.h"
#include "model/cell.h"

class CCellGrid;

class CFloodFill {
 public:
  // The cells alike with (x, y) in character and colours (or in colours only), as runs
  // of paint (with coloursOnly, each keeps its character and takes paint's attribute).
  static std::vector<CCellRun> Cells(const CCellGrid& grid, int x, int y, bool coloursOnly, cell paint);
  // The half-block pixels of (x, py) alike in colour (py counts half cells; a cell that
  // is no pixel pair stops the fill), painted in colour.
  static std::vector<CCellRun> Pixels(const CCellGrid& grid, int x, int py, int colour, bool iceColours);

  // One row's stretch from left to right (exclusive) of the filled area.
  struct Span {
    int y, left, right;
  };
  // The spans of the area that joins (x, y) in a width x height field of flags (one bit
  // each, row after row, 64 to a word), clearing them as it goes.
  static std::vector<Span> Spans(std::vector<unsigned long long>& flags, int width, int height, int x, int y);
};
