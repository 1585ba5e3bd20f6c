/*
 * Draws characters as a grid into m_image and turns mouse and key input into signals. The setters
 * return early when nothing changed and otherwise call Rebuild, which redraws the whole image;
 * paintEvent copies that image and lays the brush, hover and focus frames over it. CellRect
 * defines where a place lies, and size, hit testing and drawing rely on it. Input never sets the
 * brush here: CharacterChosen is emitted, and m_nBrush changes only when SetBrush is called.
 */
#include "view/character_panel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "model/character_names.h"

namespace {

// Between cells, so each character stands apart and a frame round one shows whatever
// the glyph (a full block fills its cell).
constexpr int kGap = 2;

// Codes outside 0 to 255 are dropped, since bitset::set throws on them. Order and repeats are
// lost, so two lists with the same characters compare equal.
std::bitset<256> SetOf(const std::vector<int>& codes) {
  std::bitset<256> set;
  for (int code : codes)
    if (code >= 0 && code < 256) set.set(static_cast<std::size_t>(code));
  return set;
}

}  // namespace

CCharacterPanel::CCharacterPanel(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
  // The strip on the toolbar is clicked only.
  setFocusPolicy(kind == Kind::kAllCharacters ? Qt::TabFocus : Qt::NoFocus);
  setAccessibleName(kind == Kind::kAllCharacters ? tr("Characters") : tr("Function keys' characters"));
  if (kind == Kind::kAllCharacters)
    setAccessibleDescription(tr("Arrow keys choose the brush character; Enter types it at the cursor"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Without tracking, move events come only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  // The strip starts as twelve spaces until SetKeySet supplies its characters.
  m_codes.assign(kind == Kind::kAllCharacters ? CGlyphImages::kCount : 12, ' ');
  if (kind == Kind::kAllCharacters)
    for (int code = 0; code < CGlyphImages::kCount; ++code) m_codes[static_cast<std::size_t>(code)] = code;
  // Everything counts as found before the first search; this must precede Rebuild, or all the
  // characters would be drawn dim.
  m_found.set();
  Rebuild();
}

int CCharacterPanel::Columns() const { return m_kind == Kind::kAllCharacters ? 16 : static_cast<int>(m_codes.size()); }

void CCharacterPanel::SetFont(const CGlyphFont& font) {
  // Taken before the new font, because sizeHint depends on the glyph size; the layout is told only
  // if the size really changed.
  const QSize before = sizeHint();
  if (!m_glyphs.Take(font)) return;
  Rebuild();
  if (sizeHint() != before) updateGeometry();
}

void CCharacterPanel::SetBrush(int code) {
  if (code == m_nBrush) return;
  m_nBrush = code;
  Rebuild();
}

// The strip keeps the list as it is, order and repeats included, since each place stands for a
// key. The whole panel needs only membership, so a reordered list causes no redraw there.
void CCharacterPanel::SetKeySet(const std::vector<int>& codes) {
  if (m_kind == Kind::kFunctionKeys) {
    if (codes == m_codes) return;
    const bool resized = codes.size() != m_codes.size();
    m_codes = codes;
    Rebuild();
    if (resized) updateGeometry();
    return;
  }
  if (SetOf(codes) == m_keySet) return;
  m_keySet = SetOf(codes);
  Rebuild();
}

// Null and an empty list differ: null sets every bit and dims nothing, an empty list dims every
// character.
void CCharacterPanel::SetFound(const std::vector<int>* codes) {
  std::bitset<256> found = codes ? SetOf(*codes) : std::bitset<256>().set();
  if (found == m_found) return;
  m_found = found;
  Rebuild();
}

// With 8 x 16 glyphs in 16 columns, index 17 is column 1, row 1, so its cell starts at x = 2 + 10
// = 12 and y = 2 + 18 = 20. The max avoids division by zero when the strip has no codes.
QRect CCharacterPanel::CellRect(int index) const {
  const int w = m_glyphs.Width(), h = m_glyphs.Height(), columns = std::max(Columns(), 1);
  return {kGap + (index % columns) * (w + kGap), kGap + (index / columns) * (h + kGap), w, h};
}

QRect CCharacterPanel::CharacterRect(int code) const {
  for (std::size_t i = 0; i < m_codes.size(); ++i)
    if (m_codes[i] == code) return CellRect(static_cast<int>(i));
  return {};
}

QSize CCharacterPanel::sizeHint() const {
  const QRect last = CellRect(std::max(static_cast<int>(m_codes.size()) - 1, 0));
  // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the closing gap.
  // For 256 characters of 8 x 16 this gives 162 x 290.
  return {kGap + Columns() * (m_glyphs.Width() + kGap), last.bottom() + 1 + kGap};
}

int CCharacterPanel::IndexAt(QPoint point) const {
  const int w = m_glyphs.Width() + kGap, h = m_glyphs.Height() + kGap;
  // Refused before dividing, so col and row can't be negative.
  if (point.x() < kGap || point.y() < kGap) return -1;
  const int col = (point.x() - kGap) / w, row = (point.y() - kGap) / h;
  const int index = row * Columns() + col;
  // A column past the end would otherwise count as a place in the next row.
  if (col >= Columns() || index >= static_cast<int>(m_codes.size())) return -1;
  // Each step of the division includes the gap after the cell, so the gap must be ruled out: with
  // 8-pixel glyphs x = 11 gives column 0, but that cell ends at 9.
  return CellRect(index).contains(point) ? index : -1;
}

void CCharacterPanel::Rebuild() {
  m_image = QImage(sizeHint(), QImage::Format_RGB32);
  m_image.fill(QColor(96, 96, 96));
  for (std::size_t i = 0; i < m_codes.size(); ++i) {
    const int code = m_codes[i];
    // The mask keeps the index within the bitsets whatever the code. In the strip m_keySet stays
    // empty, so its paper is plain.
    const auto bit = static_cast<std::size_t>(code & 0xFF);
    const QRgb ink = m_found[bit] ? kInk : kDimInk, paper = m_keySet[bit] ? kKeySetPaper : kPaper;
    const QRect r = CellRect(static_cast<int>(i));
    m_glyphs.Draw(m_image, r.left(), r.top(), code, ink, paper);
  }
  update();
}

void CCharacterPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, m_image);
  // Frames in the gap round the cell.
  auto frame = [&p, this](int index, QColor colour) {
    // Fills the cell and the gap round it, then copies the cell back from the image, which leaves
    // a ring as wide as the gap.
    p.fillRect(CellRect(index).adjusted(-kGap, -kGap, kGap, kGap), colour);
    p.drawImage(CellRect(index), m_image, CellRect(index));
  };
  // No break, as the strip may hold the brush character in several places.
  for (std::size_t i = 0; i < m_codes.size(); ++i)
    if (m_codes[i] == m_nBrush) frame(static_cast<int>(i), Qt::white);
  // Drawn after the brush, so yellow covers white where both fall on one cell.
  if (m_nHover >= 0) frame(m_nHover, QColor(255, 255, 80));
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

int CCharacterPanel::ClickedCode(QMouseEvent* e) const {
  const int index = e->button() == Qt::LeftButton ? IndexAt(e->position().toPoint()) : -1;
  if (index < 0) e->ignore();
  return index < 0 ? -1 : m_codes[static_cast<std::size_t>(index)];
}

void CCharacterPanel::mousePressEvent(QMouseEvent* e) {
  if (const int code = ClickedCode(e); code >= 0) emit CharacterChosen(code);
}

// The press before it has chosen the character already.
void CCharacterPanel::mouseDoubleClickEvent(QMouseEvent* e) {
  if (const int code = ClickedCode(e); code >= 0) emit CharacterTyped(code);
}

void CCharacterPanel::keyPressEvent(QKeyEvent* e) {
  const int columns = Columns(), count = static_cast<int>(m_codes.size());
  int step = 0;
  switch (e->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -columns; break;
    case Qt::Key_Down: step = columns; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_nBrush >= 0) emit CharacterTyped(m_nBrush);
      return;
    default: QWidget::keyPressEvent(e); return;
  }
  // From the brush's place (the first when there is none), round at the ends.
  int at = 0;
  // Finds the first place of the brush. With none, at stays 0, so Right then chooses the second
  // place.
  for (int i = 0; i < count; ++i)
    if (m_codes[static_cast<std::size_t>(i)] == m_nBrush) {
      at = i;
      break;
    }
  // Adding count makes a negative remainder positive: Left from 0 gives 255, and Up from 5 gives 5
  // - 16 + 256 = 245, still in column 5.
  emit CharacterChosen(m_codes[static_cast<std::size_t>(((at + step) % count + count) % count)]);
}

// The dotted frame depends on hasFocus(), so gaining or losing focus needs a repaint.
void CCharacterPanel::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void CCharacterPanel::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void CCharacterPanel::mouseMoveEvent(QMouseEvent* e) { SetHover(IndexAt(e->position().toPoint())); }

void CCharacterPanel::leaveEvent(QEvent*) { SetHover(-1); }

void CCharacterPanel::SetHover(int index) {
  // Movement within one cell stops here, so the tip and the signal change only with the place.
  if (index == m_nHover) return;
  m_nHover = index;
  const int code = index < 0 ? -1 : m_codes[static_cast<std::size_t>(index)];
  QString tip = code < 0 ? QString() : QString::fromStdString(CCharacterNames::Describe(code));
  // Places count from 0 and keys from F1, hence the + 1.
  if (code >= 0 && m_kind == Kind::kFunctionKeys) tip = QString("F%1: ").arg(index + 1) + tip;
  setToolTip(tip);
  update();
  emit HoverChanged(code);
}
