#pragma once
// The colour brush: the current colours over the cells, their characters kept.

#include "editor/stroke_tool.h"

class CColourBrushTool : public CStrokeTool {
 public:
  static const char* const* Icon();

 protected:
  void Dab(CEditor& editor, int x, int y, int modifiers) override;
};
