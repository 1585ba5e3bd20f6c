#pragma once
// The character brush: the current character into the cells, their colours kept.

#include "editor/stroke_tool.h"

class CCharacterBrushTool : public CStrokeTool {
 public:
  static const char* const* Icon();

 protected:
  void Dab(CEditor& editor, int x, int y, int modifiers) override;
};
