#pragma once
// One drawing tool: what a press, a move with the button held and a release do. A tool
// draws through the editor, which keeps what it means to change as a preview until the
// tool hands it to the picture.

class CEditor;

// A point of the picture as the mouse gives it: the cell and which half of it.
struct CToolPoint {
  int col = 0;
  int row = 0;
  bool lower = false;
  int PixelRow() const { return 2 * row + (lower ? 1 : 0); }
};

// Keys held with the mouse button.
enum ToolModifier { kToolShift = 1, kToolCtrl = 2, kToolAlt = 4 };

class CDrawTool {
 public:
  virtual ~CDrawTool() = default;
  virtual void Press(CEditor& editor, const CToolPoint& at, int modifiers) = 0;
  virtual void Move(CEditor& editor, const CToolPoint& at, int modifiers) = 0;
  virtual void Release(CEditor& editor, const CToolPoint& at, int modifiers) = 0;
};
