#include "framework/dc.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

CDC::CDC(QPainter* painter, const QRect& clipBox, bool printing)
    : m_pPainter(painter), m_clipBox(clipBox), m_bPrinting(printing) {}

void CDC::SetViewportOrg(QPoint org) {
  const QPoint delta = org - m_org;
  m_pPainter->translate(delta);
  m_clipBox.translate(-delta);
  m_org = org;
}

void CDC::SetDIBitsToDevice(int x, int y, int w, int h, const std::uint8_t* bits,
                            int stridePixels) {
  if (w <= 0 || h <= 0 || bits == nullptr) return;
  // The image reads the caller's bytes in place: no copy, no conversion of the layout.
  const QImage image(bits, w, h, 3 * stridePixels, QImage::Format_BGR888);
  m_pPainter->drawImage(QPoint(x, y), image);
}

void CDC::DrawRgb32(int x, int y, int w, int h, const std::uint8_t* bits,
                    std::size_t bytesPerLine) {
  if (w <= 0 || h <= 0 || bits == nullptr) return;
  const QImage image(bits, w, h, static_cast<qsizetype>(bytesPerLine), QImage::Format_RGB32);
  m_pPainter->drawImage(QPoint(x, y), image);
}

void CDC::InvertRect(const QRect& rect) {
  const QRect area = rect.intersected(m_clipBox);
  if (area.isEmpty()) return;
  m_pPainter->save();
  m_pPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
  m_pPainter->fillRect(area, Qt::black);
  m_pPainter->restore();
}

void CDC::FillSolidRect(const QRect& rect, QColor color) { m_pPainter->fillRect(rect, color); }

void CDC::FillRect(const QRect& rect, const QBrush& brush) { m_pPainter->fillRect(rect, brush); }
