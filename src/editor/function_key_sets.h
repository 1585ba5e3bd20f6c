#pragma once
// The characters F1 to F12 type, in sets of twelve. The first set is the one the keys
// have always typed; the others hold block and line characters.

#include <string>

class CFunctionKeySets {
 public:
  static constexpr int kKeys = 12;
  static int Count();
  // The character of key (0 for F1 .. 11 for F12) in set.
  static int Character(int set, int key);
  static std::string Name(int set);
};
