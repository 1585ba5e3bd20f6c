/*
 * Builds the table that describes the tools and makes them. Def fills one entry from a tool's
 * class and its texts, and Tools keeps the finished entries for the whole run. The entries hold
 * English texts, which Name and Hint translate when asked. Adding a tool takes its header here and
 * an entry in Tools.
 */
#include "editor/tool_list.h"

#include "base/translation.h"
#include "editor/character_brush_tool.h"
#include "editor/colour_brush_tool.h"
#include "editor/ellipse_tool.h"
#include "editor/fill_tool.h"
#include "editor/half_block_tool.h"
#include "editor/line_tool.h"
#include "editor/pencil_tool.h"
#include "editor/picker_tool.h"
#include "editor/rectangle_tool.h"
#include "editor/select_tool.h"
#include "editor/shading_tool.h"

namespace {

// Keeps the name and hint as bare pointers, so they must outlive the table, as string literals do.
// uses combines CToolDef's flags: the rectangle's kFilled | kPixels | kBoxLines is 11, and the
// default 0 means the tool takes none of these options.
template <class Tool>
CToolDef Def(const char* name, char key, const char* hint, int uses = 0) {
  // The lambda captures nothing, since the class is fixed by the template argument; each call
  // makes a new tool, with its own stroke or drag state, owned by whoever called it.
  return CToolDef{name, Tool::Icon(), key, hint, uses, [] { return std::unique_ptr<CDrawTool>(new Tool); }};
}

}  // namespace

// The list is built on the first call and returned by const reference, so later calls cost nothing
// and references to its entries stay valid until the program ends.
const std::vector<CToolDef>& CToolList::Tools() {
  // The selection comes first: it is what the mouse does until another tool is chosen.
  // Named and explained in English here; CToolList::Name and Hint give the user's language.
  static const std::vector<CToolDef> tools = {
      Def<CSelectTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Select"), 'M',
                       QUORVEL_TRANSLATE_NOOP("CToolList", "Drag to select a block; drag inside it to move it")),
      Def<CPencilTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Pencil"), 'P',
                       QUORVEL_TRANSLATE_NOOP("CToolList", "Draw the current character in the current colours")),
      Def<CColourBrushTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Colour Brush"), 'C',
                            QUORVEL_TRANSLATE_NOOP("CToolList", "Paint the current colours, keeping the characters")),
      Def<CCharacterBrushTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Character Brush"), 'T',
                               QUORVEL_TRANSLATE_NOOP("CToolList", "Paint the current character, keeping the colours")),
      Def<CHalfBlockTool>(
          QUORVEL_TRANSLATE_NOOP("CToolList", "Half-Block Brush"), 'B',
          QUORVEL_TRANSLATE_NOOP("CToolList",
                                 "Draw half-block pixels in the foreground colour; Shift+click draws a line")),
      Def<CShadingTool>(
          QUORVEL_TRANSLATE_NOOP("CToolList", "Shading Brush"), 'D',
          QUORVEL_TRANSLATE_NOOP("CToolList", "Shade cells from light to full block; Ctrl+drag shades back")),
      Def<CLineTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Line"), 'L',
                     QUORVEL_TRANSLATE_NOOP("CToolList", "Drag a straight line"),
                     CToolDef::kPixels | CToolDef::kBoxLines),
      Def<CRectangleTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Rectangle"), 'R',
                          QUORVEL_TRANSLATE_NOOP("CToolList", "Drag a rectangle"),
                          CToolDef::kFilled | CToolDef::kPixels | CToolDef::kBoxLines),
      Def<CEllipseTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Ellipse"), 'E',
                        QUORVEL_TRANSLATE_NOOP("CToolList", "Drag an ellipse"), CToolDef::kFilled | CToolDef::kPixels),
      Def<CFillTool>(QUORVEL_TRANSLATE_NOOP("CToolList", "Flood Fill"), 'F',
                     QUORVEL_TRANSLATE_NOOP("CToolList", "Fill the area of alike cells under the mouse"),
                     CToolDef::kPixels | CToolDef::kColoursOnly),
      Def<CPickerTool>(
          QUORVEL_TRANSLATE_NOOP("CToolList", "Colour Picker"), 'I',
          QUORVEL_TRANSLATE_NOOP("CToolList", "Take the character and colours of a cell (Alt+click with any tool)")),
  };
  return tools;
}

// The context must match the one the names are marked with in Tools, or the lookup would not find
// their translations. Stroke tools also pass this name to BeginGroup.
std::string CToolList::Name(const CToolDef& tool) { return TranslateText("CToolList", tool.name); }

std::string CToolList::Hint(const CToolDef& tool) { return TranslateText("CToolList", tool.hint); }
