#pragma once
// The rectangle, outline or filled, between the two corners dragged.

#include "editor/shape_tool.h"

class CRectangleTool : public CShapeTool {
 public:
  static const char* const* Icon();

 protected:
  void Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const override;
  bool BoxShape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Link& line,
                const CShapeGeometry::Plot& inside) const override;
};
