/*
 * Stamps the current character and colours on each cell a stroke passes, whatever the cell held
 * before.
 */
#include "editor/pencil_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "y c #E0C040",
    "              ##",
    "             #yy",
    "            #yy#",
    "           #yy# ",
    "          #yy#  ",
    "         #yy#   ",
    "        #yy#    ",
    "       #yy#     ",
    "      #yy#      ",
    "     #yy#       ",
    "    #yy#        ",
    "   ##y#         ",
    "   ###          ",
    "  ##            ",
    "  #             ",
    "                ",
};

}  // namespace

const char* const* CPencilTool::Icon() { return kIcon; }

void CPencilTool::Dab(CEditor& editor, int x, int y, int) {
  const cell value = MakeCell(editor.Attribute(), editor.Character());
  // The old cell is ignored, so dabbing a cell twice changes nothing more; Paint takes care of the
  // mirrored cells.
  editor.Paint(x, y, [value](cell) { return value; });
}
