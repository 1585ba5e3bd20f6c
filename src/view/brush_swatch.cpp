/*
 * Draws the editor's brush as one framed cell, with its decimal code beside it when asked. Show
 * keeps the code, the two colours and a ready-drawn glyph image, and paintEvent puts that image on
 * the widget, so the widget stays blank until a Show finds both a font and a palette.
 */
#include "view/brush_swatch.h"

#include <QPainter>

#include "editor/editor.h"
#include "model/picture.h"
#include "model/text_palette.h"

namespace {

constexpr int kPad = 3;  // the background colour around the glyph, so a space still shows

}  // namespace

CBrushSwatch::CBrushSwatch(bool withCode, QWidget* parent) : QWidget(parent), m_bWithCode(withCode) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CBrushSwatch::Show(const CPicture& picture, const CEditor& editor) {
  if (!picture.font || !picture.palette) return;
  const int attribute = editor.Attribute();
  // The attribute's low four bits pick the foreground and the next four the background: 0x1E is
  // colour 14 on colour 1.
  const QRgb fg = 0xFF000000u | picture.palette->GetPixelValue(attribute & 0x0F);
  const QRgb bg = 0xFF000000u | picture.palette->GetPixelValue((attribute >> 4) & 0x0F);
  // Measured before the glyphs change, as the size comes from them; the later comparison then asks
  // for a new layout just when it differs.
  const QSize before = sizeHint();
  const bool newFont = m_glyphs.Take(*picture.font);
  // A new font redraws even an unchanged brush, since m_cell would still show the old glyph
  // shapes.
  if (!newFont && editor.Character() == m_nCode && fg == m_fg && bg == m_bg) return;
  m_nCode = editor.Character();
  m_fg = fg;
  m_bg = bg;
  m_cell = QImage(m_glyphs.Width(), m_glyphs.Height(), QImage::Format_RGB32);
  m_glyphs.Draw(m_cell, 0, 0, m_nCode, m_fg, m_bg);
  setToolTip(QString::fromStdString(editor.BrushText()));
  if (sizeHint() != before) updateGeometry();
  update();
}

QRect CBrushSwatch::CellRect() const {
  return {1, 1, m_glyphs.Width() + 2 * kPad, m_glyphs.Height() + 2 * kPad};
}

QRect CBrushSwatch::GlyphRect() const { return {1 + kPad, 1 + kPad, m_glyphs.Width(), m_glyphs.Height()}; }

QString CBrushSwatch::CodeText() const {
  if (!m_bWithCode || m_nCode < 0) return {};
  return QString::number(m_nCode);
}

QSize CBrushSwatch::sizeHint() const {
  const QRect cell = CellRect();
  // Room for the widest code, so the swatch keeps its width as the brush changes.
  const int text = m_bWithCode ? fontMetrics().horizontalAdvance("888") + 2 * kPad : 0;
  // QRect::right() is the last pixel inside: a cell 14 wide at x 1 ends at 14 and needs 16 with
  // its frame.
  return {cell.right() + 2 + text, cell.bottom() + 2};
}

void CBrushSwatch::paintEvent(QPaintEvent*) {
  if (m_nCode < 0) return;
  QPainter p(this);
  const QRect cell = CellRect();
  p.fillRect(cell, QColor(m_bg));
  p.drawImage(GlyphRect().topLeft(), m_cell);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(cell.adjusted(-1, -1, 0, 0));
  if (!m_bWithCode) return;
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(QRect(cell.right() + 1 + kPad, 0, width() - cell.right() - 1 - kPad, height()),
             Qt::AlignLeft | Qt::AlignVCenter, CodeText());
}
