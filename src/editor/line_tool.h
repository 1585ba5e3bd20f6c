#pragma once
// The line: a straight line from where the button went down to where it comes up.

#include "editor/shape_tool.h"

class CLineTool : public CShapeTool {
 public:
  static const char* const* Icon();

 protected:
  void Shape(int x0, int y0, int x1, int y1, bool filled, const CShapeGeometry::Plot& plot) const override;
};
