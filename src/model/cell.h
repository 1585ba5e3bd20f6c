#pragma once
// The value types every layer above the model shares: the cell and the cell rectangle.

#include <cstdint>

#include "base/types.h"

// One character cell as it travels as a value: attribute in the low byte (bits 0-3
// foreground, 4-7 background), character code in the high byte.
using cell = std::uint16_t;

constexpr cell kBlankCell = 0x2007;  // character 32, attribute 7
constexpr int kBlankAttribute = 7;
constexpr int kBlankCharacter = 32;

constexpr cell MakeCell(int attribute, int character) {
  return static_cast<cell>((attribute & 0xFF) | ((character & 0xFF) << 8));
}
constexpr int CellAttribute(cell v) { return v & 0xFF; }
constexpr int CellCharacter(cell v) { return v >> 8; }

// A rectangle of cells; right and bottom are exclusive.
struct CellRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};
