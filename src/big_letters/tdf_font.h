#pragma once
// One font of a big-letter font file: its name, its kind, the gap it keeps between
// letters, and its letters '!' to '~' as the file holds them (the data and where each
// letter starts in it). The reader has checked every letter it kept, so Glyph only
// parses what is known to be sound.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "big_letters/tdf_glyph.h"

class CTdfFont {
 public:
  enum class Kind : std::uint8_t {
    kOutline = 0,  // drawn with an outline character set, in the current colours
    kBlock = 1,    // its own characters, in the current colours
    kColour = 2,   // its own characters in its own colours
  };
  static constexpr int kFirst = '!';
  static constexpr int kLast = '~';
  static constexpr int kLetters = kLast - kFirst + 1;
  static constexpr std::uint16_t kAbsent = 0xFFFF;
  static constexpr std::size_t kNameLength = 12;
  // The gap the format can say: 0 to 40 columns, stored as 1 to 41.
  static constexpr int kMaxGap = 40;
  using Offsets = std::array<std::uint16_t, kLetters>;

  CTdfFont() { m_offsets.fill(kAbsent); }
  CTdfFont(std::string name, Kind kind, int spacing, std::vector<std::uint8_t> data, const Offsets& offsets);

  // In code page 437, at most 12 characters.
  const std::string& Name() const { return m_strName; }
  Kind GetKind() const { return m_kind; }
  // The spacing byte as stored, and the columns it puts between letters.
  int Spacing() const { return m_nSpacing; }
  int LetterGap() const;
  const std::vector<std::uint8_t>& Data() const { return m_data; }
  const Offsets& GetOffsets() const { return m_offsets; }

  // code (code page 437) is one of the font's letters.
  bool Has(int code) const;
  // The letter's glyph; an empty glyph for a code the font does not have.
  CTdfGlyph Glyph(int code) const;
  // How many of the 94 letters the font has.
  int LetterCount() const;
  // The kind as the dialog names it: "outline", "block" or "colour", in English (the dialog
  // translates it under the context CTdfFont).
  static const char* KindName(Kind kind);

 private:
  std::string m_strName;
  Kind m_kind = Kind::kBlock;
  int m_nSpacing = 1;
  std::vector<std::uint8_t> m_data;
  Offsets m_offsets;
};
