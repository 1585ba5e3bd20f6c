#pragma once
// The sixteen colours of the picture as swatches: a left click picks the foreground of
// what is typed, a right click the background. The current pair is shown as a sample
// cell beside the swatches and by marks on its two swatches. A click never takes the
// focus, so typing goes on in the picture after it; Tab (or F6) does, and then the arrow
// keys step the foreground (with Shift the background) through the swatches.

#include <QRgb>
#include <QWidget>
#include <array>

class CTextPalette;

class CColourPanel : public QWidget {
  Q_OBJECT

 public:
  explicit CColourPanel(QWidget* parent = nullptr);

  // The colours of the picture's palette (its first sixteen).
  void SetColours(const CTextPalette& palette);
  // The typed attribute: foreground in the low nibble, background in the high one.
  void SetCurrent(int attribute);
  int GetCurrent() const { return m_nAttribute; }

  // The swatch of colour index, in widget pixels (for tests and for the layout).
  QRect SwatchRect(int index) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void ColourPicked(bool background, int index);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  QRect SampleRect() const;
  int IndexAt(QPoint point) const;

  std::array<QRgb, 16> m_colours{};
  int m_nAttribute = 0x07;
};
