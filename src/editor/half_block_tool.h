#pragma once
// The half-block brush: pixels two to a cell in the foreground colour; Shift+click draws
// a straight line of pixels from the last point.

#include "editor/stroke_tool.h"

class CHalfBlockTool : public CStrokeTool {
 public:
  static const char* const* Icon();

 protected:
  bool InPixels() const override { return true; }
  void Dab(CEditor& editor, int x, int y, int modifiers) override;
};
