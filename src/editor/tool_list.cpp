#include "editor/tool_list.h"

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

template <class Tool>
CToolDef Def(const char* name, char key, const char* hint, int uses = 0) {
  return CToolDef{name, Tool::Icon(), key, hint, uses, [] { return std::unique_ptr<CDrawTool>(new Tool); }};
}

}  // namespace

const std::vector<CToolDef>& CToolList::Tools() {
  // The selection comes first: it is what the mouse does until another tool is chosen.
  static const std::vector<CToolDef> tools = {
      Def<CSelectTool>("Select", 'M', "Drag to select a block; drag inside it to move it"),
      Def<CPencilTool>("Pencil", 'P', "Draw the current character in the current colours"),
      Def<CColourBrushTool>("Colour Brush", 'C', "Paint the current colours, keeping the characters"),
      Def<CCharacterBrushTool>("Character Brush", 'T', "Paint the current character, keeping the colours"),
      Def<CHalfBlockTool>("Half-Block Brush", 'B', "Draw half-block pixels in the foreground colour; Shift+click draws a line"),
      Def<CShadingTool>("Shading Brush", 'D', "Shade cells from light to full block; Ctrl+drag shades back"),
      Def<CLineTool>("Line", 'L', "Drag a straight line", CToolDef::kPixels | CToolDef::kBoxLines),
      Def<CRectangleTool>("Rectangle", 'R', "Drag a rectangle",
                          CToolDef::kFilled | CToolDef::kPixels | CToolDef::kBoxLines),
      Def<CEllipseTool>("Ellipse", 'E', "Drag an ellipse", CToolDef::kFilled | CToolDef::kPixels),
      Def<CFillTool>("Flood Fill", 'F', "Fill the area of alike cells under the mouse",
                     CToolDef::kPixels | CToolDef::kColoursOnly),
      Def<CPickerTool>("Colour Picker", 'I', "Take the character and colours of a cell (Alt+click with any tool)"),
  };
  return tools;
}
