/*
 * Keeps the chosen image at its own size and makes from it a layer scaled to the picture. Set
 * drops the old layer, so Fit has to follow before the new image is in it.
 */
#include "view/reference_image.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

void CReferenceImage::Set(const QImage& image, int opacity, const QString& source) {
  m_image = image;
  m_source = image.isNull() ? QString() : source;
  // Forgetting the fitted size makes the next Fit work even when the picture's size is unchanged.
  m_fittedTo = QSize();
  m_layer = CReferenceLayer();
  m_layer.SetOpacity(opacity);
}

void CReferenceImage::Fit(int width, int height) {
  const QSize picture(width, height);
  if (m_image.isNull() || picture == m_fittedTo || width <= 0 || height <= 0) return;
  m_fittedTo = picture;
  const int opacity = m_layer.Opacity();
  // Scaling starts from m_image, so repeated fits do not add up their losses. A 400 x 200 image in
  // a 640 x 400 picture becomes 640 x 320.
  const QImage scaled = m_image.scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(scaled.width()) * static_cast<std::size_t>(scaled.height()));
  for (int y = 0; y < scaled.height(); ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * scaled.width(), scaled.constScanLine(y),
                4 * static_cast<std::size_t>(scaled.width()));
  m_layer = CReferenceLayer(scaled.width(), scaled.height(), std::move(pixels));
  m_layer.SetOpacity(opacity);
}
