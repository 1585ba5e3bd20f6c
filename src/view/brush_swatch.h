#pragma once
// The brush as one cell: its character in the picture's font and the typed colours, the
// cell's surround in the background colour. On the toolbar it is the cell alone; in a
// picture window's status bar its code (in decimal) follows it. Its tooltip says it all
// in words.

#include <QImage>
#include <QWidget>

#include "view/glyph_images.h"

class CEditor;
class CPicture;

class CBrushSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit CBrushSwatch(bool withCode, QWidget* parent = nullptr);

  void Show(const CPicture& picture, const CEditor& editor);

  // The glyph's pixels within the widget, and the code as shown ("" without).
  QRect GlyphRect() const;
  QString CodeText() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QRect CellRect() const;

  bool m_bWithCode;
  CGlyphImages m_glyphs;
  int m_nCode = -1;
  QRgb m_fg = 0, m_bg = 0;
  QImage m_cell;  // the glyph in the brush's colours
};
