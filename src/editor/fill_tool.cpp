/*
 * Starts the flood fill when the button comes up; the fill itself and its mirror images are the
 * editor's work.
 */
#include "editor/fill_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 4 1",
    "  c None",
    "# c #000000",
    ". c #FFFFFF",
    "b c #2060E0",
    "      #         ",
    "     #.#        ",
    "    #...#       ",
    "   #.....#      ",
    "  #.......#     ",
    " #.........#    ",
    "  #.......#bb   ",
    "   #.....# bbb  ",
    "    #...#  bbb  ",
    "     #.#   bbbb ",
    "      #    bbbb ",
    "           bbbb ",
    "            bb  ",
    "                ",
    "                ",
    "                ",
};

}  // namespace

const char* const* CFillTool::Icon() { return kIcon; }

void CFillTool::Release(CEditor& editor, const CToolPoint& at, int) {
  // The row's unit follows the pixels option: cell row 5 holds pixel rows 10 and 11, and Fill
  // reads its second argument accordingly.
  editor.Fill(at.col, editor.pixels ? at.PixelRow() : at.row);
}
