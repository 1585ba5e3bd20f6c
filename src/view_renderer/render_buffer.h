#pragma once
// The pixels of one repaint: a top-down 24-bit bitmap whose lines hold Stride() pixels
// of three bytes each (blue, green, red), of which the first Width() are shown. Three
// times the stride is a multiple of 12, so every line starts 4-byte aligned. The bytes
// are left uninitialised: the renderer writes every shown pixel and nothing reads the
// padding.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "view_renderer/pixel_rect.h"

class CRenderBuffer {
 public:
  // The smallest multiple of 4 that is greater than width (1..3 -> 4, 4 -> 8, 8 -> 12).
  static int StrideFor(int width) { return width - width % 4 + 4; }

  CRenderBuffer() = default;
  // A buffer for the picture pixels of area; an empty area gets no storage.
  explicit CRenderBuffer(const PixelRect& area);

  bool IsEmpty() const { return m_area.IsEmpty(); }
  const PixelRect& Area() const { return m_area; }
  int Width() const { return m_area.Width(); }
  int Height() const { return m_area.Height(); }
  int Stride() const { return m_nStride; }
  std::size_t BytesPerLine() const { return 3 * static_cast<std::size_t>(m_nStride); }
  std::size_t SizeInBytes() const { return BytesPerLine() * static_cast<std::size_t>(Height()); }

  std::uint8_t* Bits() { return m_pBits.get(); }
  const std::uint8_t* Bits() const { return m_pBits.get(); }
  std::uint8_t* Line(int j) { return m_pBits.get() + BytesPerLine() * static_cast<std::size_t>(j); }
  const std::uint8_t* Line(int j) const {
    return m_pBits.get() + BytesPerLine() * static_cast<std::size_t>(j);
  }

  // The pixel at picture point (x, y) as 0x00RRGGBB; the point must lie in Area().
  std::uint32_t PixelAt(int x, int y) const;
  // Every channel v of the pixels of rect (picture pixels) becomes 255 - v, limited to
  // Area(): the same operation the drawing context offers for the cursor.
  void InvertRect(const PixelRect& rect);

 private:
  PixelRect m_area;
  int m_nStride = 0;
  std::unique_ptr<std::uint8_t[]> m_pBits;
};
