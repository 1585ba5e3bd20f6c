#pragma once
// The flood fill: on release, every cell (or half-block pixel) joined to the one under
// the mouse through neighbours alike takes the current character and colours.

#include "editor/draw_tool.h"

class CFillTool : public CDrawTool {
 public:
  static const char* const* Icon();

  void Press(CEditor&, const CToolPoint&, int) override {}
  void Move(CEditor&, const CToolPoint&, int) override {}
  void Release(CEditor& editor, const CToolPoint& at, int modifiers) override;
};
