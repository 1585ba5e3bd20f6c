#pragma once
// An image under the picture on screen, to draw after: the image at full strength
// beneath, the picture's pixels mixed over it at an opacity, so that the image shows
// through. The image is held at the picture's own pixels (zoom 1) from its top-left
// corner; on screen each of its pixels is a zoom x zoom block, as the picture's are.
// Where the image does not reach, the picture shows as it is. Screen only: exports and
// printouts never see it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view_renderer/pixel_rect.h"

class CReferenceLayer {
 public:
  static constexpr int kDefaultOpacity = 50;  // percent of the picture over the image

  CReferenceLayer() = default;
  // width x height pixels 0x..RRGGBB, row after row.
  CReferenceLayer(int width, int height, std::vector<std::uint32_t> pixels);

  bool IsEmpty() const { return m_pixels.empty(); }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  // 0 (the image alone) to 100 (the picture alone).
  void SetOpacity(int percent);
  int Opacity() const { return m_nOpacity; }

  // The picture's 32-bit pixels 0xFFRRGGBB of area (picture pixels as on screen, at
  // zoom) become their mix over the image: line j of area starts at bits + j x
  // bytesPerLine.
  void Blend(const PixelRect& area, int zoom, std::uint8_t* bits, std::size_t bytesPerLine) const;
  // picture at opacity percent over image, channel by channel, rounded.
  static std::uint32_t Mix(std::uint32_t picture, std::uint32_t image, int opacity);

 private:
  int m_nWidth = 0;
  int m_nHeight = 0;
  std::vector<std::uint32_t> m_pixels;
  int m_nOpacity = kDefaultOpacity;
};
