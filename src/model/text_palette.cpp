/*
 * Keeps colours in a flat byte array and packs single entries into 32-bit values in either byte
 * order. Allocate sets count and entries together, and the getters check an index against count
 * alone, so the two must stay in step.
 */
#include "model/text_palette.h"

#include <algorithm>

namespace {

// The text-mode colours; the two intensity levels are 0xAB and 0x57.
constexpr std::uint8_t kDefaultColours[16][3] = {
    {0, 0, 0},      {0, 0, 171},     {0, 171, 0},     {0, 171, 171},
    {171, 0, 0},    {171, 0, 171},   {171, 87, 0},    {171, 171, 171},
    {87, 87, 87},   {87, 87, 255},   {87, 255, 87},   {87, 255, 255},
    {255, 87, 87},  {255, 87, 255},  {255, 255, 87},  {255, 255, 255},
};

}  // namespace

CTextPalette::CTextPalette(int count) { Allocate(count); }

CTextPalette::~CTextPalette() = default;

BOOL CTextPalette::Allocate(int newCount) {
  count = std::max(newCount, 0);
  entries.assign(3 * static_cast<size_t>(count), 0);
  return 1;
}

void CTextPalette::SetDefaultColours() {
  const int n = std::min(count, 16);
  for (int i = 0; i < n; ++i) std::copy_n(kDefaultColours[i], 3, entries.begin() + 3 * i);
}

std::uint32_t CTextPalette::GetColorRef(int index) const {
  // As unsigned, -1 becomes 4294967295, so one comparison rejects both negative and too large
  // indexes.
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(count)) return 0;
  const std::uint8_t* e = entries.data() + 3 * index;
  return e[0] | (e[1] << 8) | (static_cast<std::uint32_t>(e[2]) << 16);
}

std::uint32_t CTextPalette::GetPixelValue(int index) const {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(count)) return 0;
  const std::uint8_t* e = entries.data() + 3 * index;
  // Red and blue trade places against GetColorRef: entry 6, {171, 87, 0}, gives 0x00AB5700 here
  // and 0x000057AB there.
  return e[2] | (e[1] << 8) | (static_cast<std::uint32_t>(e[0]) << 16);
}
