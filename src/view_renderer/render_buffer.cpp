/*
 * Allocates the bitmap of a repaint and reads or inverts its pixels, turning picture coordinates
 * into buffer offsets by subtracting the area's corner.
 */
#include "view_renderer/render_buffer.h"

CRenderBuffer::CRenderBuffer(const PixelRect& area) {
  if (area.IsEmpty()) return;
  m_area = area;
  // SizeInBytes reads both the area and the stride, so they are set first.
  m_nStride = StrideFor(area.Width());
  m_pBits = std::make_unique_for_overwrite<std::uint8_t[]>(SizeInBytes());
}

std::uint32_t CRenderBuffer::PixelAt(int x, int y) const {
  const std::uint8_t* p = Line(y - m_area.top) + 3 * (x - m_area.left);
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// Inverting the same rect twice restores the pixels.
void CRenderBuffer::InvertRect(const PixelRect& rect) {
  const PixelRect r = rect.Intersected(m_area);
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* p = Line(y - m_area.top) + 3 * (r.left - m_area.left);
    for (int n = 3 * r.Width(); n > 0; --n, ++p) *p = static_cast<std::uint8_t>(255 - *p);
  }
}
