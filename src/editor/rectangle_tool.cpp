/*
 * Turns two dragged corners, given in any order, into a plain rectangle, or into a box-line frame
 * with its interior plotted separately.
 */
#include "editor/rectangle_tool.h"

#include <algorithm>
#include <cstdlib>

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 2 1",
    "  c None",
    "# c #000000",
    "                ",
    "                ",
    " ############## ",
    " ############## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ############## ",
    " ############## ",
    "                ",
    "                ",
    "                ",
};

}  // namespace

const char* const* CRectangleTool::Icon() { return kIcon; }

void CRectangleTool::Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const {
  CShapeGeometry::Rectangle(x0, y0, x1, y1, filled, plot);
}

bool CRectangleTool::BoxShape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Link& line,
                              const CShapeGeometry::Plot& inside) const {
  // Corners at columns 2 and 5, rows 1 and 3, leave columns 3 to 4 of row 2 to fill. With corners
  // only 1 apart there is no interior: the shrunken bounds would cross, and Rectangle, which sorts
  // its corners, would plot the frame's own cells.
  if (filled && std::abs(x1 - x0) > 1 && std::abs(y1 - y0) > 1)
    CShapeGeometry::Rectangle(std::min(x0, x1) + 1, std::min(y0, y1) + 1, std::max(x0, x1) - 1,
                              std::max(y0, y1) - 1, true, inside);
  CShapeGeometry::BoxRectangle(x0, y0, x1, y1, line);
  return true;
}
