#pragma once
// The character that shows a code-page-437 character mirrored left to right or top to
// bottom, where the set has one (half blocks, corners, tees, arrows, brackets); every
// other character is its own mirror image.

class CMirrorCharacters {
 public:
  static int Horizontal(int ch);
  static int Vertical(int ch);
};
