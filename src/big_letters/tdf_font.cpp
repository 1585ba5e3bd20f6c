/*
 * Keeps a font as raw bytes with a table of letter offsets, and parses a glyph afresh at each
 * request. Has guards that table: a code out of range or marked kAbsent is never parsed. The
 * constructor checks nothing, so its offsets must already count from the start of data.
 */
#include "big_letters/tdf_font.h"

#include <algorithm>
#include <utility>

#include "base/translation.h"

CTdfFont::CTdfFont(std::string name, Kind kind, int spacing, std::vector<std::uint8_t> data, const Offsets& offsets)
    : m_strName(std::move(name)), m_kind(kind), m_nSpacing(spacing), m_data(std::move(data)), m_offsets(offsets) {}

// A stored 1 gives 0 columns and 41 gives 40. A stored 0 would give -1 and is raised to 0, and 200
// is cut to 40.
int CTdfFont::LetterGap() const { return std::clamp(m_nSpacing - 1, 0, kMaxGap); }

bool CTdfFont::Has(int code) const {
  // The range test must come first, as it keeps the index inside the table.
  return code >= kFirst && code <= kLast && m_offsets[static_cast<std::size_t>(code - kFirst)] != kAbsent;
}

CTdfGlyph CTdfFont::Glyph(int code) const {
  CTdfGlyph glyph;
  if (!Has(code)) return glyph;
  std::string error;
  // A failed parse can leave glyph partly filled, so a new empty one is returned in its place.
  if (!CTdfGlyph::Parse(m_data.data(), m_data.size(), m_offsets[static_cast<std::size_t>(code - kFirst)],
                        m_kind == Kind::kColour, glyph, error))
    return CTdfGlyph();
  return glyph;
}

int CTdfFont::LetterCount() const {
  return static_cast<int>(std::count_if(m_offsets.begin(), m_offsets.end(), [](std::uint16_t o) { return o != kAbsent; }));
}

const char* CTdfFont::KindName(Kind kind) {
  switch (kind) {
    case Kind::kOutline:
      return QUORVEL_TRANSLATE_NOOP("CTdfFont", "outline");
    case Kind::kColour:
      return QUORVEL_TRANSLATE_NOOP("CTdfFont", "colour");
    default:
      return QUORVEL_TRANSLATE_NOOP("CTdfFont", "block");
  }
}
