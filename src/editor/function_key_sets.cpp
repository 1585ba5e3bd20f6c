/*
 * Looks up a key's character code or a set's translated name in one constant table, with a
 * fallback for numbers out of range.
 */
#include "editor/function_key_sets.h"

#include "base/translation.h"

namespace {

struct Set {
  const char* name;
  // A row with fewer than twelve codes still compiles, its last keys giving 0.
  int codes[CFunctionKeySets::kKeys];
};

constexpr Set kSets[] = {
    {QUORVEL_TRANSLATE_NOOP("CFunctionKeySets", "Shades"),
     {0xB0, 0xB1, 0xB2, 0xDB, 0xDB, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0}},
    {QUORVEL_TRANSLATE_NOOP("CFunctionKeySets", "Blocks"),
     {0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xFE, 0xF9, 0xFA, 0x20}},
    {QUORVEL_TRANSLATE_NOOP("CFunctionKeySets", "Single lines"),
     {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5, 0x20}},
    {QUORVEL_TRANSLATE_NOOP("CFunctionKeySets", "Double lines"),
     {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE, 0x20}},
    {QUORVEL_TRANSLATE_NOOP("CFunctionKeySets", "Mixed lines"),
     {0xD5, 0xB8, 0xD4, 0xBE, 0xD6, 0xB7, 0xD3, 0xBD, 0xC6, 0xB5, 0xD1, 0xCF}},
};
constexpr int kCount = static_cast<int>(sizeof kSets / sizeof kSets[0]);

// With five sets, -1 and 5 both fall back to row 0.
const Set& At(int set) { return kSets[set >= 0 && set < kCount ? set : 0]; }

}  // namespace

int CFunctionKeySets::Count() { return kCount; }

// Character(9, 0) gives 0xB0 from the first set; Character(0, 12) gives 0x20.
int CFunctionKeySets::Character(int set, int key) {
  return key >= 0 && key < kKeys ? At(set).codes[key] : 0x20;
}

// The context must match the one marked in the table.
std::string CFunctionKeySets::Name(int set) { return TranslateText("CFunctionKeySets", At(set).name); }
