#pragma once
// The points of the straight line, rectangle and ellipse between two corners, in any
// grid of points (cells, or half-block pixels). Each point is given once.

#include <functional>

class CShapeGeometry {
 public:
  using Plot = std::function<void(int x, int y)>;
  static void Line(int x0, int y0, int x1, int y1, const Plot& plot);
  static void Rectangle(int x0, int y0, int x1, int y1, bool filled, const Plot& plot);
  // The ellipse that fits the box of the two corners; its outline is every point of the
  // filled shape with a neighbour above, below or beside it outside the shape.
  static void Ellipse(int x0, int y0, int x1, int y1, bool filled, const Plot& plot);
};
