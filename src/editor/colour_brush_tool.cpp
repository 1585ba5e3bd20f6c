/*
 * Puts the editor's current colours on the cell under the stroke through Paint, which adds the
 * mirror images and keeps the result as a preview.
 */
#include "editor/colour_brush_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 5 1",
    "  c None",
    "# c #000000",
    "r c #E04040",
    "g c #40C040",
    "b c #4060E0",
    "           ###  ",
    "          #rrr# ",
    "         #rrr#  ",
    "        #rrr#   ",
    "       #ggg#    ",
    "      #ggg#     ",
    "     #bbb#      ",
    "    #bbb#       ",
    "   ######       ",
    "   #  ##        ",
    "  #   #         ",
    "  #  #          ",
    " #  #           ",
    " ###            ",
    "                ",
    "                ",
};

}  // namespace

const char* const* CColourBrushTool::Icon() { return kIcon; }

void CColourBrushTool::Dab(CEditor& editor, int x, int y, int) {
  const int attribute = editor.Attribute();
  // The character goes back unchanged, so Paint does not swap it for its mirrored form, even in a
  // mirror image.
  editor.Paint(x, y, [attribute](cell old) { return MakeCell(attribute, CellCharacter(old)); });
}
