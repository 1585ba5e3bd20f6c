/*
 * Matches a picture's font name against a fixed table and fills a glyph bitmap from the chosen
 * entry's file. Find picks the entry, Load reads its glyphs, and UnknownNote words the message for
 * a name Find rejects. The table is built once and never changed, so the pointers Find returns
 * stay valid while the program runs.
 */
#include "model/font_table.h"

#include <cctype>

#include "base/translation.h"
#include "model/glyph_font.h"

const std::vector<CFontChoice>& CFontTable::Fonts() {
  static const std::vector<CFontChoice> fonts = {
      {"IBM VGA", 16, "font.fnt"},
      {"IBM VGA50", 8, "font8x8.fnt"},
      {"IBM EGA", 14, "font8x14.fnt"},
  };
  return fonts;
}

namespace {

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "437", or a cell size such as "9x16" or "8x8".
bool SameGlyphsSuffix(const std::string& suffix) {
  if (suffix == "437") return true;
  const std::size_t x = suffix.find('x');
  return x != std::string::npos && AllDigits(suffix.substr(0, x)) && AllDigits(suffix.substr(x + 1));
}

}  // namespace

const CFontChoice* CFontTable::Find(const std::string& name) {
  if (name.empty()) return &Standard();
  for (const CFontChoice& choice : Fonts()) {
    const std::string base = choice.name;
    if (name == base) return &choice;
    // The space demanded after the base keeps "IBM VGA50" from matching "IBM VGA": its character 7
    // is '5', so the loop goes on to the next entry.
    if (name.size() > base.size() + 1 && name.compare(0, base.size(), base) == 0 && name[base.size()] == ' ' &&
        SameGlyphsSuffix(name.substr(base.size() + 1)))
      return &choice;
  }
  return nullptr;
}

bool CFontTable::Load(const CFontChoice& choice, CGlyphFont& font) {
  // Must come first, because the load reads one byte per allocated row: 16 x 256 = 4096 for IBM
  // VGA.
  font.Allocate(8, choice.height, 256);
  return font.LoadFromFirstOf(CGlyphFont::FileCandidates(CGlyphFont::ProgramDirectory(), choice.file)) >= 0;
}

std::string CFontTable::UnknownNote(const std::string& name) {
  return FillIn(
      TranslateText("CFontTable",
                    "The picture asks for the font \"%1\", which is not one here: it is drawn in %2 (8 x %3)."),
      {name, Standard().name, std::to_string(Standard().height)});
}
