#pragma once
// The 256 characters of the picture's font in a grid, drawn in the typed colours; a
// click on one emits its code, which the program types at the cursor. It never takes the
// focus, so typing goes on in the picture after a click.

#include <QImage>
#include <QWidget>
#include <vector>

class CGlyphFont;
class CTextPalette;

class CCharacterPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 32;
  static constexpr int kScale = 1;  // glyph pixels as the picture shows them

  explicit CCharacterPanel(QWidget* parent = nullptr);

  // Takes a copy of the glyphs: the panel outlives any one picture.
  void SetFont(const CGlyphFont& font);
  void SetColours(const CTextPalette& palette, int attribute);

  // The cell of character code, in widget pixels.
  QRect CharacterRect(int code) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void CharacterPicked(int code);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  int CodeAt(QPoint point) const;
  void Rebuild();

  int m_nGlyphWidth = 8, m_nGlyphHeight = 16;
  std::vector<unsigned char> m_bits;  // glyph x height x width, 1 for a foreground pixel
  QRgb m_fg = 0xFFAAAAAA, m_bg = 0xFF000000;
  QImage m_image;  // every glyph at scale, in the current colours
  int m_nHover = -1;
};
