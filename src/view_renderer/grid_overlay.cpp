#include "view_renderer/grid_overlay.h"

#include <algorithm>
#include <cstring>

CGridOverlay::CGridOverlay(int spacing, int cellWidth, int cellHeight)
    : m_nStepX(std::clamp(spacing, kMinSpacing, kMaxSpacing) * std::max(cellWidth, 0)),
      m_nStepY(std::clamp(spacing, kMinSpacing, kMaxSpacing) * std::max(cellHeight, 0)) {}

std::uint32_t CGridOverlay::Shade(std::uint32_t pixel) {
  const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  // Halfway to black over a light pixel, halfway to white over a dark one.
  const bool light = r * 3 + g * 6 + b > 5 * 255;
  const auto shade = [light](std::uint32_t v) { return light ? v / 2 : v + (255 - v + 1) / 2; };
  return 0xFF000000u | shade(r) << 16 | shade(g) << 8 | shade(b);
}

namespace {

// One 32-bit pixel at p, through memcpy: the lines of a device need not be aligned.
void ShadeAt(std::uint8_t* p) {
  std::uint32_t pixel;
  std::memcpy(&pixel, p, 4);
  pixel = CGridOverlay::Shade(pixel);
  std::memcpy(p, &pixel, 4);
}

}  // namespace

void CGridOverlay::Draw(const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) const {
  if (area.IsEmpty() || m_nStepX <= 0 || m_nStepY <= 0) return;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint8_t* line = bits + static_cast<std::size_t>(y - area.top) * bytesPerLine;
    if (OnLine(y, m_nStepY)) {
      for (int x = 0; x < area.Width(); ++x) ShadeAt(line + 4 * static_cast<std::size_t>(x));
      continue;
    }
    // The first upright line at or right of the area's left edge, then every step.
    for (int x = area.left + (m_nStepX - area.left % m_nStepX) % m_nStepX; x < area.right; x += m_nStepX)
      ShadeAt(line + 4 * static_cast<std::size_t>(x - area.left));
  }
}
