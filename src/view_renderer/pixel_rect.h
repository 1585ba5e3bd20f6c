/*
 * Holds the half-open rectangle arithmetic with which areas are clipped and tested.
 */
#pragma once
// A rectangle of picture pixels; right and bottom are exclusive.

#include <algorithm>

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  // Rectangles that lie apart give an inverted result: left 8 with right 5 makes Width -3, so
  // IsEmpty comes before any use of the sizes.
  PixelRect Intersected(const PixelRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  bool operator==(const PixelRect&) const = default;
};
