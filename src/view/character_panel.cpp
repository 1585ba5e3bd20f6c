/*
 * Shows the 256 characters of a font as a grid and emits the code of the one clicked. SetFont and
 * SetColours compare their input with what the panel holds and, on a change, call Rebuild, which
 * draws the grid into m_image. Painting then copies that image and adds the frame of the hovered
 * character. CharacterRect sets the layout for drawing, size and hit test, so spacing changes
 * belong there and in the matching steps of CodeAt.
 */
#include "view/character_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/glyph_font.h"
#include "model/text_palette.h"

namespace {

constexpr int kGap = 1;  // between cells, so each character stands apart
constexpr int kCount = 256;

}  // namespace

CCharacterPanel::CCharacterPanel(QWidget* parent) : QWidget(parent) {
  // Without focus, a click here leaves the keyboard with the widget that had it.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Brings move events with no button held, which the hover needs.
  setMouseTracking(true);
  // Blank glyphs at the initial size, so Rebuild has bits to read before a font is set.
  m_bits.assign(static_cast<std::size_t>(kCount) * m_nGlyphWidth * m_nGlyphHeight, 0);
  Rebuild();
}

// Flattens the font to one byte per pixel, glyph after glyph. With 8 by 16 glyphs, pixel 2 of row
// 3 in glyph 65 is at (65 * 16 + 3) * 8 + 2 = 8346; Rebuild uses the same order.
void CCharacterPanel::SetFont(const CGlyphFont& font) {
  if (font.glyphWidth <= 0 || font.glyphHeight <= 0) return;
  std::vector<unsigned char> bits(static_cast<std::size_t>(kCount) * font.glyphWidth * font.glyphHeight, 0);
  for (int g = 0; g < kCount; ++g)
    for (int y = 0; y < font.glyphHeight; ++y) {
      const std::int32_t* row = font.GetPixelRow(g, y);
      for (int x = 0; x < font.glyphWidth; ++x)
        bits[(static_cast<std::size_t>(g) * font.glyphHeight + y) * font.glyphWidth + x] = row[x] ? 1 : 0;
    }
  if (font.glyphWidth == m_nGlyphWidth && font.glyphHeight == m_nGlyphHeight && bits == m_bits) return;
  // Worked out before the members are overwritten. A new size needs updateGeometry, as the fixed
  // size policy follows sizeHint.
  const bool resized = font.glyphWidth != m_nGlyphWidth || font.glyphHeight != m_nGlyphHeight;
  m_nGlyphWidth = font.glyphWidth;
  m_nGlyphHeight = font.glyphHeight;
  m_bits = std::move(bits);
  Rebuild();
  if (resized) updateGeometry();
}

void CCharacterPanel::SetColours(const CTextPalette& palette, int attribute) {
  // The low four bits choose the foreground and the high four the background: 0x1E is colour 14 on
  // colour 1. The top byte makes the pixel opaque.
  const QRgb fg = 0xFF000000u | palette.GetPixelValue(attribute & 0x0F);
  const QRgb bg = 0xFF000000u | palette.GetPixelValue((attribute >> 4) & 0x0F);
  if (fg == m_fg && bg == m_bg) return;
  m_fg = fg;
  m_bg = bg;
  Rebuild();
}

QRect CCharacterPanel::CharacterRect(int code) const {
  const int w = m_nGlyphWidth * kScale, h = m_nGlyphHeight * kScale;
  return {kGap + (code % kColumns) * (w + kGap), kGap + (code / kColumns) * (h + kGap), w, h};
}

QSize CCharacterPanel::sizeHint() const {
  const QRect last = CharacterRect(kCount - 1);
  // QRect's right() is the last pixel inside, so one more gives the width before the closing gap
  // is added.
  return {last.right() + 1 + kGap, last.bottom() + 1 + kGap};
}

int CCharacterPanel::CodeAt(QPoint point) const {
  const int w = m_nGlyphWidth * kScale + kGap, h = m_nGlyphHeight * kScale + kGap;
  // Tested before dividing, because -1 / w rounds to 0 and would count the outer gap as the first
  // column.
  if (point.x() < kGap || point.y() < kGap) return -1;
  const int col = (point.x() - kGap) / w, row = (point.y() - kGap) / h;
  if (col >= kColumns || row >= kCount / kColumns) return -1;
  const int code = row * kColumns + col;
  // The division counts a gap with the cell before it; contains rules the gap out.
  return CharacterRect(code).contains(point) ? code : -1;
}

void CCharacterPanel::Rebuild() {
  // One image of all the glyphs, so a repaint is a single blit however often it comes.
  const QSize size = sizeHint();
  m_image = QImage(size, QImage::Format_RGB32);
  m_image.fill(QColor(96, 96, 96));
  for (int code = 0; code < kCount; ++code) {
    const QRect r = CharacterRect(code);
    for (int y = 0; y < r.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(r.top() + y)) + r.left();
      // Dividing by kScale repeats each glyph pixel kScale times across and down.
      const unsigned char* bits =
          m_bits.data() + (static_cast<std::size_t>(code) * m_nGlyphHeight + y / kScale) * m_nGlyphWidth;
      for (int x = 0; x < r.width(); ++x) line[x] = bits[x / kScale] ? m_fg : m_bg;
    }
  }
  update();
}

void CCharacterPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_image);
  if (m_nHover >= 0) {
    p.setPen(QPen(QColor(255, 255, 80), 1));
    // Moved out by one pixel up and left, the outline runs in the one-pixel gap around the
    // character and covers none of it.
    p.drawRect(CharacterRect(m_nHover).adjusted(-1, -1, 0, 0));
  }
}

void CCharacterPanel::mousePressEvent(QMouseEvent* e) {
  const int code = CodeAt(e->position().toPoint());
  if (code < 0 || e->button() != Qt::LeftButton) {
    e->ignore();
    return;
  }
  emit CharacterPicked(code);
}

// Acts only when the character under the pointer changes, so moves within one cell cause no
// repaint. The tool tip for code 10 reads 10 (0x0A), and a gap clears it.
void CCharacterPanel::mouseMoveEvent(QMouseEvent* e) {
  const int code = CodeAt(e->position().toPoint());
  if (code == m_nHover) return;
  m_nHover = code;
  // The code in decimal and hex, as one looks it up in a code-page table.
  setToolTip(code < 0 ? QString()
                      : QString("%1 (0x%2)").arg(code).arg(QString::number(code, 16).toUpper().rightJustified(2, '0')));
  update();
}

void CCharacterPanel::leaveEvent(QEvent*) {
  // No move event follows once the pointer has left, so the frame would otherwise stay.
  m_nHover = -1;
  update();
}
