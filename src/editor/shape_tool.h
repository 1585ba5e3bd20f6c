#pragma once
// A shape dragged from one corner to the other: previewed while the button is held and
// put into the picture on release, as one change. In cells it is drawn in the current
// character and colours; with the editor's pixel option in half-block pixels of the
// foreground colour.

#include "editor/draw_tool.h"
#include "editor/shape_geometry.h"

class CShapeTool : public CDrawTool {
 public:
  void Press(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Move(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Release(CEditor& editor, const CToolPoint& at, int modifiers) override;

 protected:
  virtual void Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const = 0;

 private:
  void Draw(CEditor& editor, const CToolPoint& to);
  CToolPoint m_start;
};
