/*
 * Looks up box characters by the weight of their arms and works out which one results when a line
 * crosses a cell. One constant list feeds two tables, character to arms and arms to character,
 * built together on first use and only read afterwards. Join goes through both: it takes the
 * cell's arms, lays the line's over them, mends combinations that have no character and looks the
 * result up.
 */
#include "editor/box_joiner.h"

#include <algorithm>
#include <utility>

#include "editor/shape_geometry.h"

namespace {

enum ArmIndex { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

struct BoxCharacter {
  std::uint8_t ch;
  CBoxJoiner::Arms arms;  // up, down, left, right
};

// Every box-drawing character of the set.
constexpr BoxCharacter kBoxCharacters[] = {
    {0xB3, {1, 1, 0, 0}}, {0xC4, {0, 0, 1, 1}}, {0xDA, {0, 1, 0, 1}}, {0xBF, {0, 1, 1, 0}},
    {0xC0, {1, 0, 0, 1}}, {0xD9, {1, 0, 1, 0}}, {0xC3, {1, 1, 0, 1}}, {0xB4, {1, 1, 1, 0}},
    {0xC2, {0, 1, 1, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}},

    {0xBA, {2, 2, 0, 0}}, {0xCD, {0, 0, 2, 2}}, {0xC9, {0, 2, 0, 2}}, {0xBB, {0, 2, 2, 0}},
    {0xC8, {2, 0, 0, 2}}, {0xBC, {2, 0, 2, 0}}, {0xCC, {2, 2, 0, 2}}, {0xB9, {2, 2, 2, 0}},
    {0xCB, {0, 2, 2, 2}}, {0xCA, {2, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},

    // Double up and down, single left and right.
    {0xD6, {0, 2, 0, 1}}, {0xB7, {0, 2, 1, 0}}, {0xD3, {2, 0, 0, 1}}, {0xBD, {2, 0, 1, 0}},
    {0xC7, {2, 2, 0, 1}}, {0xB6, {2, 2, 1, 0}}, {0xD2, {0, 2, 1, 1}}, {0xD0, {2, 0, 1, 1}},
    {0xD7, {2, 2, 1, 1}},
    // Single up and down, double left and right.
    {0xD5, {0, 1, 0, 2}}, {0xB8, {0, 1, 2, 0}}, {0xD4, {1, 0, 0, 2}}, {0xBE, {1, 0, 2, 0}},
    {0xC6, {1, 1, 0, 2}}, {0xB5, {1, 1, 2, 0}}, {0xD1, {0, 1, 2, 2}}, {0xCF, {1, 0, 2, 2}},
    {0xD8, {1, 1, 2, 2}},
};

// The arms as a number in base 3, from 0 to 80: the level single line {0, 0, 1, 1} gives 9 + 27 =
// 36.
constexpr int Code(const CBoxJoiner::Arms& a) { return a[kUp] + 3 * a[kDown] + 9 * a[kLeft] + 27 * a[kRight]; }

struct Tables {
  std::array<CBoxJoiner::Arms, 256> arms{};
  std::array<std::int16_t, 81> character{};
  Tables() {
    // Zero is a character code too, so an arm combination without a character is marked -1.
    character.fill(-1);
    for (const BoxCharacter& b : kBoxCharacters) {
      arms[b.ch] = b.arms;
      character[static_cast<std::size_t>(Code(b.arms))] = b.ch;
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// The two arms of an axis: where they differ, the line's weight (an arm it added) wins.
void OneWeight(CBoxJoiner::Arms& arms, int a, int b, std::uint8_t weight) {
  if (arms[a] != 0 && arms[b] != 0 && arms[a] != arms[b]) arms[a] = arms[b] = weight;
}

}  // namespace

CBoxJoiner::Arms CBoxJoiner::ArmsOf(int ch) { return TheTables().arms[static_cast<std::size_t>(ch & 0xFF)]; }

int CBoxJoiner::CharacterOf(const Arms& arms) {
  // A weight above 2 must stop here: a right arm of 3 alone would give 81, one past the table's
  // end.
  if (std::any_of(arms.begin(), arms.end(), [](std::uint8_t w) { return w > kDouble; })) return -1;
  return TheTables().character[static_cast<std::size_t>(Code(arms))];
}

int CBoxJoiner::Join(int ch, int sides, Weight weight) {
  Arms arms = ArmsOf(ch);
  const int bits[] = {CShapeGeometry::kUp, CShapeGeometry::kDown, CShapeGeometry::kLeft, CShapeGeometry::kRight};
  for (int i = 0; i < 4; ++i)
    if ((sides & bits[i]) != 0) arms[static_cast<std::size_t>(i)] = weight;
  // A double arm to the right on 0xC4 gives {0, 0, 1, 2}, which has no character; evened out to
  // {0, 0, 2, 2} it is 0xCD.
  OneWeight(arms, kUp, kDown, weight);
  OneWeight(arms, kLeft, kRight, weight);
  // No character ends a line in the middle of the cell.
  const auto count = std::count_if(arms.begin(), arms.end(), [](std::uint8_t w) { return w != 0; });
  if (count == 0) {
    arms[kLeft] = arms[kRight] = weight;
  } else if (count == 1) {
    // The empty arm takes the weight of its opposite; the other axis is zero on both sides and
    // stays so.
    for (const auto& [a, b] : {std::pair{kUp, kDown}, std::pair{kLeft, kRight}})
      arms[a] = arms[b] = std::max(arms[a], arms[b]);
  }
  return CharacterOf(arms);
}
