#pragma once
// A drawing context over a QPainter, in logical coordinates: on a scroll view these are
// picture pixels (the origin has been moved by minus the scroll position), on a printer
// page pixels. The clip box is the part being painted, in the same coordinates.

#include <QColor>
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <cstdint>

class QBrush;
class QPainter;

class CDC {
 public:
  // clipBox is in logical coordinates; drawing is limited to it.
  CDC(QPainter* painter, const QRect& clipBox, bool printing = false);
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  QRect GetClipBox() const { return m_clipBox; }
  // Puts logical (0, 0) at device point org; the clip box follows in logical terms.
  void SetViewportOrg(QPoint org);
  QPoint GetViewportOrg() const { return m_org; }
  bool IsPrinting() const { return m_bPrinting; }
  QPainter* GetPainter() const { return m_pPainter; }

  // Copies a 24-bit buffer to the rectangle (x, y, w, h): line j starts at byte
  // 3 * stridePixels * j, each pixel is blue, green, red. The bytes are shown as they
  // stand, without conversion.
  void SetDIBitsToDevice(int x, int y, int w, int h, const std::uint8_t* bits,
                         int stridePixels);

  // The same for a 32-bit image (0xFFRRGGBB values in the machine's byte order, lines
  // bytesPerLine apart), which the toolkit draws several times faster than 24 bits.
  void DrawRgb32(int x, int y, int w, int h, const std::uint8_t* bits, std::size_t bytesPerLine);

  // Where 32-bit pixels may be written straight into what this context paints on, which
  // spares the copy through an image of the caller's own: the painter draws unscaled and
  // unrotated into a raster image of 0xFFRRGGBB pixels (a window's backing store). Then
  // bits and bytesPerLine describe that image, offset is where logical (0, 0) lies in it,
  // and region is the part of it this paint may change (the system's clip, the painter's
  // clip); writes outside region would reach pixels of other windows. False otherwise.
  struct DirectPixels {
    std::uint8_t* bits = nullptr;
    std::size_t bytesPerLine = 0;
    QPoint offset;
    QRegion region;
  };
  bool GetDirectRgb32(DirectPixels& out) const;

  // Each colour channel v inside the rectangle becomes 255 - v (within the clip box).
  void InvertRect(const QRect& rect);

  void FillSolidRect(const QRect& rect, QColor color);
  void FillRect(const QRect& rect, const QBrush& brush);

 private:
  QPainter* m_pPainter;
  QRect m_clipBox;
  bool m_bPrinting;
  QPoint m_org;
};
