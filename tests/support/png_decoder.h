#pragma once
// A strict little reader of the PNG and animated PNG images the export writes, for the
// tests: the chunks and their CRCs, 8-bit RGB or indexed (1, 2, 4 or 8 bits) with PLTE
// and tRNS, the five line filters, no interlace, and an animation's frames (fcTL with
// IDAT or numbered fdAT, drawn over or replacing what is under, never disposed) each
// composited onto the canvas as a viewer shows it.

#include <cstdint>
#include <string>
#include <vector>

struct DecodedPng {
  struct Frame {
    std::uint32_t width = 0, height = 0, x = 0, y = 0;
    std::uint32_t delayMs = 0;
    bool over = false;
    std::size_t transparentPixels = 0;  // of the frame's own
    // The whole canvas once the frame is drawn: 0xAARRGGBB, line after line.
    std::vector<std::uint32_t> canvas;
  };
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;                // 2 RGB, 3 indexed
  std::vector<std::string> chunks;   // types in order
  std::vector<std::uint32_t> palette;  // 0xAARRGGBB, alpha from tRNS
  std::vector<int> filters;          // the filter of every line, frame after frame
  std::uint32_t animationFrames = 0;  // from acTL; 0 for a still image
  std::vector<Frame> frames;         // a still image is one frame of the whole

  // The still image (what a viewer without animation shows), 0x00RRGGBB at (x, y).
  std::uint32_t PixelAt(int x, int y) const {
    return frames.front().canvas[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] &
           0xFFFFFF;
  }
};

// Empty when png is a well-formed image, else what is wrong with it.
std::string DecodePng(const std::vector<std::uint8_t>& png, DecodedPng& out);
