#pragma once
// Lays a word out in a big-letter font: the letters side by side from the left, tops
// aligned, the font's gap between them. Block and outline fonts draw in the current
// colours, an outline font's slots in the chosen outline set; a colour font keeps its
// own colours. A lower-case letter the font lacks is drawn as its capital (and the
// other way round); what the font lacks in either case is left out and named in the
// block's missing. A space is half the font's average letter wide.

#include <string>

#include "big_letters/big_letter_block.h"

class CTdfFont;

class CBigLetterRenderer {
 public:
  // Longer words are cut: wider than any picture could be.
  static constexpr std::size_t kMaxLetters = 256;

  struct Options {
    int attribute = 7;     // the current colours
    int outlineStyle = 0;  // COutlineStyles
  };

  // word: code-page-437 codes.
  static CBigLetterBlock Render(const CTdfFont& font, const std::string& word, const Options& options);
  // The columns a space takes in font.
  static int SpaceWidth(const CTdfFont& font);
  // The code font draws for code: code itself, its other case, or -1.
  static int LetterFor(const CTdfFont& font, int code);
};
