#pragma once
// The filter of each line of an RGB PNG image, chosen line by line: of None, Sub, Up,
// Average and Paeth, the one whose bytes, read as signed, add up to the least in
// magnitude (the usual rule: small values compress best). A line the same as the one
// above takes Up at once, which makes it all zeros.

#include <cstddef>
#include <cstdint>
#include <vector>

class CPngRowFilter {
 public:
  // Lines of lineBytes bytes (packed pixels, no filter byte); a pixel of bytesPerPixel
  // bytes (1 below 8 bits a sample).
  CPngRowFilter(std::size_t lineBytes, int bytesPerPixel);

  // The filtered form of line, the filter byte first (lineBytes + 1 bytes); line becomes
  // the one above the next. Valid until the next call.
  const std::uint8_t* Filter(const std::uint8_t* line);

 private:
  std::size_t m_nBytes;
  std::size_t m_nPixel;
  std::vector<std::uint8_t> m_above;
  // One output line for each filter type, the filter byte first.
  std::vector<std::uint8_t> m_out[5];
};
