/*
 * Hands a dragged ellipse straight to the shared shape geometry, with the corners, the filled flag
 * and the plot callback passed on unchanged, so what becomes of each point is decided by the
 * caller's plot and not here.
 */
#include "editor/ellipse_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 2 1",
    "  c None",
    "# c #000000",
    "                ",
    "     ######     ",
    "   ##########   ",
    "  ###      ###  ",
    " ###        ### ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ##          ## ",
    " ###        ### ",
    "  ###      ###  ",
    "   ##########   ",
    "     ######     ",
    "                ",
    "                ",
};

}  // namespace

const char* const* CEllipseTool::Icon() { return kIcon; }

void CEllipseTool::Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const {
  CShapeGeometry::Ellipse(x0, y0, x1, y1, filled, plot);
}
