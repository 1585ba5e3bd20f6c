#pragma once
// A freehand tool: every point the mouse passes while the button is held gets a dab,
// the gaps between reported points filled in by straight lines. What each event drew
// goes into the picture at once (and so to the others while connected); the whole
// stroke is one step of undo.

#include "editor/draw_tool.h"

class CStrokeTool : public CDrawTool {
 public:
  void Press(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Move(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Release(CEditor& editor, const CToolPoint& at, int modifiers) override;

 protected:
  // In half-block pixels (y counts half cells) rather than in cells.
  virtual bool InPixels() const { return false; }
  virtual void Dab(CEditor& editor, int x, int y, int modifiers) = 0;
  // Called once at the start of each stroke.
  virtual void BeginStroke() {}
  // The stroke so far ends here: Shift+click draws a line from it.
  bool HasLast() const { return m_bHasLast; }

 private:
  void LineTo(CEditor& editor, int x, int y, int modifiers);
  int m_nLastX = 0, m_nLastY = 0;
  bool m_bHasLast = false;
  bool m_bActive = false;
};
