/*
 * Turns each dab of a stroke into one half-block pixel, leaving the mirroring and the merging with
 * the cell's other half to the editor.
 */
#include "editor/half_block_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 3 1",
    "  c None",
    "# c #2040C0",
    ". c #C0C0C0",
    "                ",
    " ######  ###### ",
    " ######  ###### ",
    " ######  ###### ",
    " ######  ###### ",
    " ######  ...... ",
    " ######  ...... ",
    " ######  ...... ",
    " ......  ###### ",
    " ......  ###### ",
    " ......  ###### ",
    " ......  ###### ",
    " ......  ###### ",
    " ......  ###### ",
    " ......  ###### ",
    "                ",
};

}  // namespace

const char* const* CHalfBlockTool::Icon() { return kIcon; }

// The mask drops the background bits: attribute 0x1E paints in colour 14.
void CHalfBlockTool::Dab(CEditor& editor, int x, int y, int) { editor.PaintPixel(x, y, editor.Attribute() & 0x0F); }
