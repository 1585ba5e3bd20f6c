#pragma once
// The points of the straight line, rectangle and ellipse between two corners, in any
// grid of points (cells, or half-block pixels). Each point is given once.

#include <functional>
#include <utility>
#include <vector>

class CShapeGeometry {
 public:
  using Plot = std::function<void(int x, int y)>;
  // The neighbours a point of a path joins along it.
  enum Side { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
  using Link = std::function<void(int x, int y, int sides)>;
  static void Line(int x0, int y0, int x1, int y1, const Plot& plot);
  static void Rectangle(int x0, int y0, int x1, int y1, bool filled, const Plot& plot);
  // The ellipse that fits the box of the two corners; its outline is every point of the
  // filled shape with a neighbour above, below or beside it outside the shape.
  static void Ellipse(int x0, int y0, int x1, int y1, bool filled, const Plot& plot);

  // Lines that go only along rows and columns, as box characters draw them, each point
  // with the sides it joins its neighbours along the line by. A line from one point to
  // the other: straight, or where they share no row or column, along the longer side
  // first and then, round one corner, to the end.
  static void BoxLine(int x0, int y0, int x1, int y1, const Link& link);
  // The outline of the rectangle, round from its top-left corner; one row or column high
  // it is a straight line.
  static void BoxRectangle(int x0, int y0, int x1, int y1, const Link& link);

 private:
  // The path through the corners (each in a row or column with the one before), back to
  // the first when closed.
  static void Path(const std::vector<std::pair<int, int>>& corners, bool closed, const Link& link);
};
