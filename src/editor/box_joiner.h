#pragma once
// The box-drawing characters of code page 437 as the arms they draw from the middle of
// the cell to its sides, each single or double, and the character a cell takes when a
// new line joins what it shows. The set has every corner, tee and cross in which the two
// arms up and down share a weight and the two arms left and right share one, single and
// double mixed; the join keeps the arms the cell had and adds the line's, and where that
// makes a combination the set has no character for, the nearest is taken: the line's
// weight wins on its axis, and a lone arm is drawn as the line through the cell.

#include <array>
#include <cstdint>

class CBoxJoiner {
 public:
  enum Weight : std::uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };
  // The weight of each arm: up, down, left, right.
  using Arms = std::array<std::uint8_t, 4>;

  // The arms of character ch; none for a character that is no box line.
  static Arms ArmsOf(int ch);
  // The character with exactly these arms; -1 where the set has none.
  static int CharacterOf(const Arms& arms);
  // The character a cell showing ch takes when a line of weight passes through it,
  // joining its neighbours on sides (CShapeGeometry's side bits). With no side, a cell
  // that shows no box line takes the level line.
  static int Join(int ch, int sides, Weight weight);
};
