/*
 * Looks up mirrored characters in two 256-entry tables, one for each axis, expanded from short
 * lists of pairs. A character can have a partner on one axis, on both or on neither.
 */
#include "editor/mirror_characters.h"

#include <array>
#include <utility>

namespace {

using Pair = std::pair<int, int>;

// Left and right exchanged.
constexpr Pair kHorizontal[] = {
    {0xDD, 0xDE}, {0xDA, 0xBF}, {0xC0, 0xD9}, {0xC3, 0xB4}, {0xC9, 0xBB}, {0xC8, 0xBC}, {0xCC, 0xB9},
    {0xD5, 0xB8}, {0xD6, 0xB7}, {0xD4, 0xBE}, {0xD3, 0xBD}, {0xC6, 0xB5}, {0xC7, 0xB6}, {'(', ')'},
    {'[', ']'},   {'{', '}'},   {'<', '>'},   {'/', '\\'},  {0xAE, 0xAF}, {0x10, 0x11}, {0x1A, 0x1B},
    {0xA9, 0xAA},
};

// Top and bottom exchanged.
constexpr Pair kVertical[] = {
    {0xDF, 0xDC}, {0xDA, 0xC0}, {0xBF, 0xD9}, {0xC2, 0xC1}, {0xC9, 0xC8}, {0xBB, 0xBC}, {0xCB, 0xCA},
    {0xD5, 0xD4}, {0xD6, 0xD3}, {0xB8, 0xBE}, {0xB7, 0xBD}, {0xD1, 0xCF}, {0xD2, 0xD0}, {0x1E, 0x1F},
    {0x18, 0x19}, {'/', '\\'},
};

template <std::size_t N>
std::array<unsigned char, 256> Table(const Pair (&pairs)[N]) {
  // Starting from the identity makes each character without a pair its own mirror image.
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
  // Each pair is entered both ways, so mirroring twice gives the character back. That holds only
  // while a character stands in one pair of a list at most; a second pair would overwrite the
  // first.
  for (const Pair& p : pairs) {
    t[static_cast<std::size_t>(p.first)] = static_cast<unsigned char>(p.second);
    t[static_cast<std::size_t>(p.second)] = static_cast<unsigned char>(p.first);
  }
  return t;
}

}  // namespace

int CMirrorCharacters::Horizontal(int ch) {
  // Built on the first call and kept for later ones.
  static const std::array<unsigned char, 256> table = Table(kHorizontal);
  return table[static_cast<std::size_t>(ch & 0xFF)];
}

int CMirrorCharacters::Vertical(int ch) {
  static const std::array<unsigned char, 256> table = Table(kVertical);
  return table[static_cast<std::size_t>(ch & 0xFF)];
}
