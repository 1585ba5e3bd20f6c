#pragma once
// The pencil: the current character in the current colours, cell by cell.

#include "editor/stroke_tool.h"

class CPencilTool : public CStrokeTool {
 public:
  static const char* const* Icon();

 protected:
  void Dab(CEditor& editor, int x, int y, int modifiers) override;
};
