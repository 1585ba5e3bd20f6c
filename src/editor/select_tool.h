#pragma once
// Selecting a block by dragging from one corner to the other; a drag that starts inside
// the block moves it (the cells it leaves become blank), shown while dragging and made
// on release as one change.

#include "editor/draw_tool.h"
#include "model/cell.h"

class CSelectTool : public CDrawTool {
 public:
  static const char* const* Icon();

  void Press(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Move(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Release(CEditor& editor, const CToolPoint& at, int modifiers) override;

 private:
  CToolPoint m_start;
  bool m_bMoving = false;
  CellRect m_block;
};
