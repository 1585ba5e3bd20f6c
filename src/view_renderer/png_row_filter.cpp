/*
 * Computes the filtered forms of a line into separate buffers and hands back the cheapest. Each
 * line is filtered against the one stored by the call before, so lines must come in order from the
 * top, and an object serves one image. The stored line starts as zeros, which is what the first
 * line is filtered against.
 */
#include "view_renderer/png_row_filter.h"

#include <cstdlib>
#include <cstring>

namespace {

std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Ties go to a, then b, then c, the order a PNG decoder applies. With a = 10, b = 20 and c = 12,
  // p is 18 and the distances are 8, 2 and 6, so b wins.
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The sum that the rule minimises.
std::uint64_t Cost(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t sum = 0;
  // Byte 254 stands for -2 and adds 2.
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
  return sum;
}

}  // namespace

CPngRowFilter::CPngRowFilter(std::size_t lineBytes, int bytesPerPixel)
    : m_nBytes(lineBytes), m_nPixel(static_cast<std::size_t>(bytesPerPixel)), m_above(lineBytes, 0) {
  for (int type = 0; type < 5; ++type) {
    m_out[type].assign(lineBytes + 1, 0);
    // Set once: Filter writes from index 1 on, so the type byte stays.
    m_out[type][0] = static_cast<std::uint8_t>(type);
  }
}

const std::uint8_t* CPngRowFilter::Filter(const std::uint8_t* line) {
  const std::size_t n = m_nBytes;
  const std::size_t bpp = m_nPixel;
  const std::uint8_t* up = m_above.data();
  int best = 0;
  if (std::memcmp(line, up, n) == 0) {
    best = 2;
    std::memset(m_out[2].data() + 1, 0, n);
  } else {
    std::uint8_t* none = m_out[0].data() + 1;
    std::uint8_t* sub = m_out[1].data() + 1;
    std::uint8_t* upf = m_out[2].data() + 1;
    std::uint8_t* avg = m_out[3].data() + 1;
    std::uint8_t* paeth = m_out[4].data() + 1;
    std::memcpy(none, line, n);
    for (std::size_t i = 0; i < n; ++i) {
      const int a = i >= bpp ? line[i - bpp] : 0;
      const int b = up[i];
      const int c = i >= bpp ? up[i - bpp] : 0;
      sub[i] = static_cast<std::uint8_t>(line[i] - a);
      upf[i] = static_cast<std::uint8_t>(line[i] - b);
      avg[i] = static_cast<std::uint8_t>(line[i] - ((a + b) >> 1));
      paeth[i] = static_cast<std::uint8_t>(line[i] - Paeth(a, b, c));
    }
    std::uint64_t least = Cost(none, n);
    // A tie keeps the lower type, and a cost of 0 ends the search.
    for (int type = 1; type < 5 && least > 0; ++type) {
      const std::uint64_t cost = Cost(m_out[type].data() + 1, n);
      if (cost < least) {
        least = cost;
        best = type;
      }
    }
  }
  // Must come after the filtering, which reads the old line through up.
  std::memcpy(m_above.data(), line, n);
  return m_out[best].data();
}
