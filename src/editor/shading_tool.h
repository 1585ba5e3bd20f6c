#pragma once
// The shading brush: steps each cell of a stroke once through light, medium and dark
// shade to the full block in the foreground colour, over the colour the cell shows (its
// background, or the colour of its full block), or back towards it with Ctrl.

#include <set>
#include <utility>

#include "editor/stroke_tool.h"

class CShadingTool : public CStrokeTool {
 public:
  static const char* const* Icon();

 protected:
  void BeginStroke() override { m_stepped.clear(); }
  void Dab(CEditor& editor, int x, int y, int modifiers) override;

 private:
  std::set<std::pair<int, int>> m_stepped;  // the cells this stroke has stepped
};
