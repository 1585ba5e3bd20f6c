#pragma once
// The grid drawn over the picture on screen, every N cells each way: a line of one
// screen pixel along the left and top edge of every Nth column and row of cells, in a
// shade taken from the pixel under it (darker over light colours, lighter over dark ones)
// so that it shows over any picture without hiding it. Screen only: exports and
// printouts never see it.

#include <cstddef>
#include <cstdint>

#include "view_renderer/pixel_rect.h"

class CGridOverlay {
 public:
  static constexpr int kMinSpacing = 1;
  static constexpr int kMaxSpacing = 255;
  static constexpr int kDefaultSpacing = 10;

  // spacing: every how many cells a line is drawn; cells of cellWidth x cellHeight pixels.
  CGridOverlay(int spacing, int cellWidth, int cellHeight);

  // The grid lines within area (picture pixels, as on screen) go onto 32-bit pixels
  // 0xFFRRGGBB: line j of area starts at bits + j x bytesPerLine.
  void Draw(const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) const;
  // A grid line's colour over pixel.
  static std::uint32_t Shade(std::uint32_t pixel);

 private:
  bool OnLine(int coordinate, int step) const { return step > 0 && coordinate % step == 0; }
  int m_nStepX;  // pixels between two upright lines
  int m_nStepY;
};
