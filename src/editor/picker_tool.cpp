/*
 * Picks up the character and colours of the cell under the mouse as soon as the button goes down;
 * dragging on or letting go picks nothing further, since those handlers are empty.
 */
#include "editor/picker_tool.h"

#include "editor/editor.h"

namespace {

const char* const kIcon[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    ". c #FFFFFF",
    "            ### ",
    "           #####",
    "           #####",
    "         #######",
    "        #.####  ",
    "       #...#    ",
    "      #...#     ",
    "     #...#      ",
    "    #...#       ",
    "   #...#        ",
    "  #...#         ",
    "  #..#          ",
    " #.##           ",
    " ##             ",
    "                ",
    "                ",
};

}  // namespace

const char* const* CPickerTool::Icon() { return kIcon; }

void CPickerTool::Press(CEditor& editor, const CToolPoint& at, int) { editor.PickAt(at.col, at.row); }
