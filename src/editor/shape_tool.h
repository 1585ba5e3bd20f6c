#pragma once
// A shape dragged from one corner to the other: previewed while the button is held and
// put into the picture on release, as one change. In cells it is drawn in the current
// character and colours, or in box lines where the shape has them and the editor asks
// for them; with the editor's pixel option in half-block pixels of the foreground colour.

#include "editor/draw_tool.h"
#include "editor/shape_geometry.h"

class CShapeTool : public CDrawTool {
 public:
  void Press(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Move(CEditor& editor, const CToolPoint& at, int modifiers) override;
  void Release(CEditor& editor, const CToolPoint& at, int modifiers) override;

 protected:
  virtual void Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const = 0;
  // The shape in box lines: line gets each cell of its lines with the sides it joins,
  // inside each cell within it when filled. false, giving nothing, for a shape that has
  // none.
  virtual bool BoxShape(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, bool /*filled*/,
                        const CShapeGeometry::Link& /*line*/, const CShapeGeometry::Plot& /*inside*/) const {
    return false;
  }

 private:
  void Draw(CEditor& editor, const CToolPoint& to);
  CToolPoint m_start;
};
