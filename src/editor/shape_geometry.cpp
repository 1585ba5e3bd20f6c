/*
 * Generates shapes as points handed to a callback, so the same code serves cells and pixels. Line,
 * Rectangle and Ellipse give bare coordinates. BoxLine and BoxRectangle only choose corners; Path
 * walks between them and adds the sides on which each point meets its neighbours.
 */
#include "editor/shape_geometry.h"

#include <algorithm>
#include <cstdlib>

void CShapeGeometry::Line(int x0, int y0, int x1, int y1, const Plot& plot) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's algorithm, with dy kept negative so one error term serves all directions. From
  // (0,0) to (3,1) err starts at 2 and the points are (0,0), (1,0), (2,1), (3,1). Equal ends give
  // one point.
  int err = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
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
    // Doubling keeps centres whole: a box 4 wide gives dx -3, -1, 1, 3. In a 4 by 4 box the corner
    // gives 288 against 256 and is left out, while its neighbour in the row gives 160 and stays.
    // long long leaves room for the products of four lengths.
    const long long dx = 2LL * (x - l) + 1 - rx, dy = 2LL * (y - t) + 1 - ry;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
  };
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) {
      if (!inside(x, y)) continue;
      if (filled || !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) plot(x, y);
    }
}

void CShapeGeometry::BoxLine(int x0, int y0, int x1, int y1, const Link& link) {
  if (x0 == x1 || y0 == y1) return Path({{x0, y0}, {x1, y1}}, false, link);
  // A tie goes along the row first: (0,0) to (2,2) turns at (2,0).
  const bool rowFirst = std::abs(x1 - x0) >= std::abs(y1 - y0);
  Path({{x0, y0}, rowFirst ? std::pair{x1, y0} : std::pair{x0, y1}, {x1, y1}}, false, link);
}

void CShapeGeometry::BoxRectangle(int x0, int y0, int x1, int y1, const Link& link) {
  const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
  // Closing a flat rectangle would walk back over its own points and give them twice, so it goes
  // as an open line.
  if (l == r || t == b) return Path({{l, t}, {r, b}}, false, link);
  Path({{l, t}, {r, t}, {r, b}, {l, b}}, true, link);
}

void CShapeGeometry::Path(const std::vector<std::pair<int, int>>& corners, bool closed, const Link& link) {
  std::vector<std::pair<int, int>> points{corners.front()};
  const auto walk = [&points](std::pair<int, int> to) {
    std::pair<int, int> at = points.back();
    while (at != to) {
      // Each coordinate steps by -1, 0 or 1 towards the corner; a repeated corner adds no point.
      at.first += (to.first > at.first) - (to.first < at.first);
      at.second += (to.second > at.second) - (to.second < at.second);
      points.push_back(at);
    }
  };
  for (std::size_t i = 1; i < corners.size(); ++i) walk(corners[i]);
  if (closed) {
    walk(corners.front());
    points.pop_back();  // the start again
  }
  const auto side = [](std::pair<int, int> from, std::pair<int, int> to) {
    if (to.first != from.first) return to.first > from.first ? kRight : kLeft;
    return to.second > from.second ? kDown : kUp;
  };
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    int sides = 0;
    // The modulo joins the first and last points of a closed path: a rectangle's top-left corner
    // gets kDown | kRight, 10. Ends of an open path get one side, a lone point 0.
    if (n > 1 && (i > 0 || closed)) sides |= side(points[i], points[(i + n - 1) % n]);
    if (n > 1 && (i + 1 < n || closed)) sides |= side(points[i], points[(i + 1) % n]);
    link(points[i].first, points[i].second, sides);
  }
}
