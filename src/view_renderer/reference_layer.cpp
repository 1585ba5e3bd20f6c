/*
 * Holds an image and mixes it into the screen pixels of a repaint, in place. Blend clips the
 * repainted area to the zoomed image, finds the image pixel behind each screen pixel and lets Mix
 * work out the colour. An empty image or an opacity of 100 leaves the pixels untouched.
 */
#include "view_renderer/reference_layer.h"

#include <algorithm>
#include <cstring>
#include <utility>

CReferenceLayer::CReferenceLayer(int width, int height, std::vector<std::uint32_t> pixels)
    : m_nWidth(std::max(width, 0)), m_nHeight(std::max(height, 0)), m_pixels(std::move(pixels)) {
  // A pixel count that does not match the size leaves an empty layer, so Blend never indexes past
  // the pixels.
  if (m_pixels.size() != static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight)) {
    m_nWidth = m_nHeight = 0;
    m_pixels.clear();
  }
}

void CReferenceLayer::SetOpacity(int percent) { m_nOpacity = std::clamp(percent, 0, 100); }

std::uint32_t CReferenceLayer::Mix(std::uint32_t picture, std::uint32_t image, int opacity) {
  std::uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const int p = static_cast<int>((picture >> shift) & 0xFF), i = static_cast<int>((image >> shift) & 0xFF);
    // Adding 50 rounds to nearest: 255 over 0 at 50 percent gives 12800 / 100 = 128.
    out |= static_cast<std::uint32_t>((p * opacity + i * (100 - opacity) + 50) / 100) << shift;
  }
  return out;
}

void CReferenceLayer::Blend(const PixelRect& area, int zoom, std::uint8_t* bits, std::size_t bytesPerLine) const {
  if (IsEmpty() || area.IsEmpty() || zoom < 1 || m_nOpacity >= 100) return;
  // Only the part of area that the image covers changes.
  const PixelRect covered = area.Intersected(PixelRect{0, 0, m_nWidth * zoom, m_nHeight * zoom});
  for (int y = covered.top; y < covered.bottom; ++y) {
    const std::uint32_t* image = m_pixels.data() + static_cast<std::size_t>(y / zoom) * m_nWidth;
    // Offsets in bits count from area's corner, not covered's, while image indices count from the
    // image's own corner.
    std::uint8_t* line = bits + static_cast<std::size_t>(y - area.top) * bytesPerLine;
    for (int x = covered.left; x < covered.right; ++x) {
      std::uint8_t* at = line + 4 * static_cast<std::size_t>(x - area.left);
      std::uint32_t pixel;
      std::memcpy(&pixel, at, 4);
      pixel = Mix(pixel, image[x / zoom], m_nOpacity);
      std::memcpy(at, &pixel, 4);
    }
  }
}
