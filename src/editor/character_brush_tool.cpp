/*
 * Puts the editor's current character into the cell under the stroke through Paint, which adds the
 * mirror images and keeps the result as a preview.
 */
#include "editor/character_brush_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    ". c #C0C0C0",
    "                ",
    "     ######     ",
    "    ##    ##    ",
    "   ##      ##   ",
    "   ##      ##   ",
    "   ##########   ",
    "   ##      ##   ",
    "   ##      ##   ",
    "   ##      ##   ",
    "   ##      ##   ",
    "                ",
    "  ############  ",
    "  #..........#  ",
    "  ############  ",
    "                ",
    "                ",
};

}  // namespace

const char* const* CCharacterBrushTool::Icon() { return kIcon; }

void CCharacterBrushTool::Dab(CEditor& editor, int x, int y, int) {
  const int ch = editor.Character();
  // Paint calls this once for each mirror image with that cell's own old value, so each keeps its
  // own colours.
  editor.Paint(x, y, [ch](cell old) { return MakeCell(CellAttribute(old), ch); });
}
