#pragma once
// Flood fill, 4-connected, bounded by the picture: the cells (or half-block pixels) that
// join the start through neighbours alike, found span by span with a stack of its own so
// no picture is too large for it. Memory is one bit a cell (or pixel) besides the stack.

#include <cstddef>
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
  // Flags for a width x height field, one bit a point, each row in whole 64-bit words
  struct Field {
    int width = 0, height = 0;
    std::size_t wordsPerRow = 0;
    std::vector<unsigned long long> words;
    Field(int w, int h);
    unsigned long long* Row(int y) { return words.data() + static_cast<std::size_t>(y) * wordsPerRow; }
  };
  // The spans of the area that joins (x, y) among the set flags, clearing them as it goes.
  static std::vector<Span> Spans(Field& field, int x, int y);
};
