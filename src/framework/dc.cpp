/*
 * Wraps a QPainter so that callers draw in logical coordinates, with a clip box kept in step with
 * the painter's translation. Pixel buffers reach the surface in two ways: as a QImage laid over
 * the caller's bytes and drawn by the painter, or through GetDirectRgb32, which hands out the
 * raster image itself. InvertRect cuts its rectangle to the clip box; the other drawing calls
 * leave clipping to the painter.
 */
#include "framework/dc.h"

#include <QBrush>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

CDC::CDC(QPainter* painter, const QRect& clipBox, bool printing)
    : m_pPainter(painter), m_clipBox(clipBox), m_bPrinting(printing) {}

// The origin is absolute: only the difference from the previous one is applied, so repeating a
// call changes nothing. Going from (0, 0) to (0, -100) translates the painter by -100 and moves a
// clip box top of 0 to 100.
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

bool CDC::GetDirectRgb32(DirectPixels& out) const {
  if (m_bPrinting) return false;
  QPaintEngine* engine = m_pPainter->paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  const auto* image = static_cast<const QImage*>(device);
  if (image->format() != QImage::Format_RGB32 || image->devicePixelRatio() != 1.0) return false;
  if (m_pPainter->opacity() != 1.0 || m_pPainter->compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QTransform transform = m_pPainter->deviceTransform();
  const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
  // The casts drop fractions, so an offset of 10.5 becomes 10 and the comparison refuses it;
  // scaling and rotation are refused by type.
  if (transform.type() > QTransform::TxTranslate || offset.x() != transform.dx() || offset.y() != transform.dy())
    return false;
  QRegion region(image->rect());
  if (!engine->systemClip().isEmpty()) region &= engine->systemClip();
  // The painter's clip is logical and must be mapped to device pixels, which the system clip
  // already uses.
  if (m_pPainter->hasClipping()) region &= transform.map(m_pPainter->clipRegion());
  // The paint engine writes to these bytes as they are; taking them without a detach
  // keeps the two writing to the same image.
  out.bits = const_cast<std::uint8_t*>(image->constBits());
  out.bytesPerLine = static_cast<std::size_t>(image->bytesPerLine());
  out.offset = offset;
  out.region = region;
  return true;
}

void CDC::InvertRect(const QRect& rect) {
  const QRect area = rect.intersected(m_clipBox);
  if (area.isEmpty()) return;
  m_pPainter->save();
  // This mode ignores the source colour, so the black below has no effect on the result.
  m_pPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
  m_pPainter->fillRect(area, Qt::black);
  m_pPainter->restore();
}

void CDC::FillSolidRect(const QRect& rect, QColor color) { m_pPainter->fillRect(rect, color); }

void CDC::FillRect(const QRect& rect, const QBrush& brush) { m_pPainter->fillRect(rect, brush); }
