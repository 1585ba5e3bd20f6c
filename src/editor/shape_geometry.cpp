/*
 * Hands the points of a shape to a callback, in integer arithmetic throughout. Line walks from its
 * first point to its last in that order, while Rectangle and Ellipse sort the corners and scan the
 * box row by row, so the drag direction makes no difference to them. Nothing is kept between
 * calls.
 */
#include "editor/shape_geometry.h"

#include <algorithm>
#include <cstdlib>

void CShapeGeometry::Line(int x0, int y0, int x1, int y1, const Plot& plot) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    // Both tests use the error from before the step, so x and y can advance together: (0,0) to
    // (2,1) passes through (1,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void CShapeGeometry::Rectangle(int x0, int y0, int x1, int y1, bool filled, const Plot& plot) {
  const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x)
      if (filled || y == t || y == b || x == l || x == r) plot(x, y);
}

void CShapeGeometry::Ellipse(int x0, int y0, int x1, int y1, bool filled, const Plot& plot) {
  const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
  // Measured from the box's centre in half points, so even and odd sizes are alike.
  const long long rx = r - l + 1, ry = b - t + 1;
  const auto inside = [&](int x, int y) {
    if (x < l || x > r || y < t || y > b) return false;
    // In a 4 by 4 box a corner has dx = dy = -3, and 144 + 144 exceeds 256, so it is left out.
    const long long dx = 2LL * (x - l) + 1 - rx, dy = 2LL * (y - t) + 1 - ry;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
  };
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) {
      if (!inside(x, y)) continue;
      if (filled || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) plot(x, y);
    }
}
