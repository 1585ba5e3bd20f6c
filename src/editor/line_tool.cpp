/*
 * Hands the two ends of a drag to the shared point generators, which call back for each point of a
 * straight line, or for each cell of a box line with the sides it joins.
 */
#include "editor/line_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 2 1",
    "  c None",
    "# c #000000",
    "                ",
    "             ## ",
    "            ### ",
    "           ###  ",
    "          ###   ",
    "         ###    ",
    "        ###     ",
    "       ###      ",
    "      ###       ",
    "     ###        ",
    "    ###         ",
    "   ###          ",
    "  ###           ",
    " ###            ",
    " ##             ",
    "                ",
};

}  // namespace

const char* const* CLineTool::Icon() { return kIcon; }

void CLineTool::Shape(int x0, int y0, int x1, int y1, bool, const CShapeGeometry::Plot& plot) const {
  CShapeGeometry::Line(x0, y0, x1, y1, plot);
}

// A line has nothing within it, so the filled flag and the inside plot go unused. Returning true
// keeps CShapeTool::Draw from drawing Shape over the box line.
bool CLineTool::BoxShape(int x0, int y0, int x1, int y1, bool, const CShapeGeometry::Link& line,
                         const CShapeGeometry::Plot&) const {
  CShapeGeometry::BoxLine(x0, y0, x1, y1, line);
  return true;
}
