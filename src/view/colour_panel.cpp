#include "view/colour_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "model/text_palette.h"

namespace {

constexpr int kSwatch = 22;  // side of one swatch
constexpr int kGap = 3;
constexpr int kColumns = 8;  // two rows: the dark colours above the bright ones
constexpr int kSample = 2 * kSwatch + kGap;

}  // namespace

CColourPanel::CColourPanel(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setToolTip(tr("Left click: foreground; right click: background"));
  setAccessibleName(tr("Colours"));
  setAccessibleDescription(tr("Arrow keys choose the foreground; with Shift, the background"));
  CTextPalette defaults(16);
  defaults.SetDefaultColours();
  SetColours(defaults);
}

void CColourPanel::SetColours(const CTextPalette& palette) {
  std::array<QRgb, 16> colours{};
  // The alpha byte is forced to opaque. m_colours starts as zeros, so the constructor's call
  // differs from it and is stored.
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | palette.GetPixelValue(i);
  if (colours == m_colours) return;
  m_colours = colours;
  update();
}

void CColourPanel::SetCurrent(int attribute) {
  // The mask keeps both nibbles within 0 to 15, as paintEvent uses them as indexes into m_colours.
  attribute &= 0xFF;
  if (attribute == m_nAttribute) return;
  m_nAttribute = attribute;
  update();
}

QRect CColourPanel::SampleRect() const { return {kGap, kGap, kSample, kSample}; }

QRect CColourPanel::SwatchRect(int index) const {
  // The sample ends at 50 and a double gap follows, so column 0 starts at 56; index 9 is column 1
  // of row 1, at x 81, y 28.
  const int x = kGap + kSample + 2 * kGap + (index % kColumns) * (kSwatch + kGap);
  const int y = kGap + (index / kColumns) * (kSwatch + kGap);
  return {x, y, kSwatch, kSwatch};
}

QSize CColourPanel::sizeHint() const {
  // QRect::right() is the last pixel inside, hence the 1 added; the hint comes to 256 x 53.
  const QRect last = SwatchRect(15);
  return {last.right() + 1 + kGap, last.bottom() + 1 + kGap};
}

int CColourPanel::IndexAt(QPoint point) const {
  for (int i = 0; i < 16; ++i)
    if (SwatchRect(i).contains(point)) return i;
  // A point on the sample or in a gap between swatches belongs to no colour.
  return -1;
}

void CColourPanel::keyPressEvent(QKeyEvent* e) {
  // The swatches stand in two rows of kColumns: left and right step by one, up and down
  // change the row, round at the ends.
  int step = 0;
  switch (e->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -kColumns; break;
    case Qt::Key_Down: step = kColumns; break;
    default: QWidget::keyPressEvent(e); return;
  }
  const bool background = (e->modifiers() & Qt::ShiftModifier) != 0;
  const int now = background ? m_nAttribute >> 4 : m_nAttribute & 15;
  emit ColourPicked(background, (now + step + 16) % 16);
}

void CColourPanel::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void CColourPanel::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void CColourPanel::mousePressEvent(QMouseEvent* e) {
  const int index = IndexAt(e->position().toPoint());
  if (index < 0 || (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)) {
    e->ignore();
    return;
  }
  emit ColourPicked(e->button() == Qt::RightButton, index);
}

void CColourPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int fg = m_nAttribute & 0x0F, bg = m_nAttribute >> 4;
  // The current pair: the background filled, a smaller foreground square on it, so the
  // pair reads as one typed cell.
  const QRect sample = SampleRect();
  p.fillRect(sample, QColor(m_colours[bg]));
  p.fillRect(sample.adjusted(kSample / 4, kSample / 4, -kSample / 4, -kSample / 4), QColor(m_colours[fg]));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(sample.adjusted(0, 0, -1, -1));

  QFont small = font();
  small.setPixelSize(10);
  small.setBold(true);
  p.setFont(small);
  for (int i = 0; i < 16; ++i) {
    const QRect r = SwatchRect(i);
    const QColor c(m_colours[i]);
    p.fillRect(r, c);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // F and B mark the current pair, in a colour that stands out on the swatch.
    QString mark;
    if (i == fg) mark += 'F';
    if (i == bg) mark += 'B';
    if (mark.isEmpty()) continue;
    p.setPen(c.lightness() > 120 ? Qt::black : Qt::white);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.drawText(r, Qt::AlignCenter, mark);
  }
  // With the focus, the keys' place is shown round the whole panel.
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
