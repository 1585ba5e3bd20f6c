#pragma once
// The colour picker: the cell under the mouse gives the current character and colours
// (Alt+click does the same with any tool).

#include "editor/draw_tool.h"

class CPickerTool : public CDrawTool {
 public:
  static const char* const* Icon();

  void Press(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Move(CEditor&, const CToolPoint&, int) override {}
  void Release(CEditor&, const CToolPoint&, int) override {}
};
