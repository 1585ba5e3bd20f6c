#pragma once
// The line: a straight line from where the button went down to where it comes up; in
// box lines along the row or column, turning one corner where the two share neither.

#include "editor/shape_tool.h"

class CLineTool : public CShapeTool {
 public:
  static const char* const* Icon();

 protected:
  void Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const override;
  bool BoxShape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Link& line,
                const CShapeGeometry::Plot& inside) const override;
};
