#pragma once
// The colours that the attribute nibbles index, as packed red, green, blue bytes.

#include <cstdint>
#include <vector>

#include "model/cell.h"

class CTextPalette {
 public:
  explicit CTextPalette(int count);
  virtual ~CTextPalette();

  // Replaces the entries with count zeroed colours. Always 1.
  BOOL Allocate(int count);
  // The sixteen text-mode colours into entries 0 .. min(count, 16) - 1.
  void SetDefaultColours();
  // An index outside the palette answers black in both forms.
  // 0x00BBGGRR, for a platform logical palette.
  std::uint32_t GetColorRef(int index) const;
  // 0x00RRGGBB: written low byte first it is one blue, green, red pixel of a 24-bit
  // bitmap.
  std::uint32_t GetPixelValue(int index) const;

  // Colour i is bytes 3i (red), 3i+1 (green), 3i+2 (blue).
  std::vector<std::uint8_t> entries;
  std::int32_t count = 0;
};
