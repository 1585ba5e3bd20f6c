#pragma once
// Characters of the picture's font in a grid, always in the same readable pair (light
// grey on black) whatever the picture's colours: either all 256 in 16 x 16, code
// 16 x row + column (the Characters panel), or the twelve of the function keys' set in a
// row, F1 first (the strip on the toolbar). It frames the brush in white (and the
// character under the mouse in yellow); the whole panel also marks the characters of the function keys' set (on dark
// teal) and, while a search is on, dims what it did not find. A click chooses a
// character; a double-click types it as well. A click never takes the focus, so typing
// goes on in the picture after it; Tab (or F6) gives the whole panel the focus, and then
// the arrow keys move the brush and Enter types it.

#include <QImage>
#include <QWidget>
#include <bitset>
#include <vector>

#include "view/glyph_images.h"

class CGlyphFont;
class QMouseEvent;

class CCharacterPanel : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kAllCharacters, kFunctionKeys };
  static constexpr QRgb kInk = 0xFFAAAAAA, kPaper = 0xFF000000;
  static constexpr QRgb kKeySetPaper = 0xFF005A5A, kDimInk = 0xFF3C3C3C;

  explicit CCharacterPanel(Kind kind = Kind::kAllCharacters, QWidget* parent = nullptr);

  void SetFont(const CGlyphFont& font);
  void SetBrush(int code);
  int Brush() const { return m_nBrush; }
  // The function keys' characters, F1 first: the strip shows them, the whole panel marks
  // them.
  void SetKeySet(const std::vector<int>& codes);
  const std::vector<int>& Codes() const { return m_codes; }
  // What a search found; every character counts as found while codes is null.
  void SetFound(const std::vector<int>* codes);
  int Columns() const;

  // The cell of the first place of character code (empty when it has none), in widget
  // pixels, and the cell of place index.
  QRect CharacterRect(int code) const;
  QRect CellRect(int index) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void CharacterChosen(int code);
  void CharacterTyped(int code);
  void HoverChanged(int code);  // -1 when the mouse left the characters

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  int IndexAt(QPoint point) const;
  // The character a left click hit, or -1 (the event then goes on to the parent).
  int ClickedCode(QMouseEvent* e) const;
  void SetHover(int index);
  void Rebuild();

  Kind m_kind;
  std::vector<int> m_codes;  // what each place shows
  CGlyphImages m_glyphs;
  int m_nBrush = -1;
  std::bitset<256> m_keySet, m_found;
  QImage m_image;  // every place drawn, so a repaint is a single blit
  int m_nHover = -1;  // a place
};
