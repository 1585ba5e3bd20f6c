/*
 * Carries a picture's font and colours as a plain value from one picture to another. Of reads the
 * value out and ApplyTo writes it in: own glyphs travel as bytes, a named font only as its name,
 * which ApplyTo loads again through CFontTable.
 */
#include "model/picture_look.h"

#include <algorithm>

#include "base/translation.h"
#include "model/font_table.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/text_palette.h"

CPictureLook CPictureLook::Standard() {
  CTextPalette standard(16);
  standard.SetDefaultColours();
  CPictureLook look;
  std::copy_n(standard.entries.begin(), kPaletteBytes, look.palette.begin());
  return look;
}

CPictureLook CPictureLook::Of(const CPicture& picture) {
  CPictureLook look = Standard();
  look.fontName = picture.fontName;
  // Copying 48 bytes (16 colours x 3) from a shorter palette would read past its end, so such a
  // palette leaves the standard colours set above.
  if (picture.palette && picture.palette->entries.size() >= kPaletteBytes)
    std::copy_n(picture.palette->entries.begin(), kPaletteBytes, look.palette.begin());
  if (picture.ownFont && picture.font) {
    look.ownHeight = picture.font->glyphHeight;
    look.ownCount = picture.font->glyphCount;
    look.ownGlyphs = picture.font->ToBytes();
  }
  return look;
}

bool CPictureLook::Valid() const {
  if (ownHeight == 0) return ownCount == 0 && ownGlyphs.empty();
  // The range checks run before the product, so a negative value never reaches the unsigned casts
  // and the size needed is at most 32 x 512 = 16384.
  return ownHeight >= 1 && ownHeight <= CGlyphFont::kMaxHeight && (ownCount == 256 || ownCount == 512) &&
         ownGlyphs.size() == static_cast<std::size_t>(ownHeight) * static_cast<std::size_t>(ownCount);
}

bool CPictureLook::ApplyTo(CPicture& picture) const {
  if (!Valid()) return false;
  if (!picture.font) picture.font = std::make_unique<CGlyphFont>(8, 16, 256);
  if (!picture.palette) picture.palette = std::make_unique<CTextPalette>(16);
  if (picture.palette->entries.size() < kPaletteBytes) picture.palette->Allocate(16);
  std::copy(palette.begin(), palette.end(), picture.palette->entries.begin());
  picture.fontName = fontName;
  picture.ownFont = HasOwnFont();
  // Valid has already made the checks that FromBytes repeats, so this answers true.
  if (picture.ownFont) return picture.font->FromBytes(8, ownHeight, ownCount, ownGlyphs);
  const CFontChoice* choice = CFontTable::Find(fontName);
  // The result of Load is not passed on: what ApplyTo returns tells whether the name was known,
  // not whether the font's file could be read.
  CFontTable::Load(choice != nullptr ? *choice : CFontTable::Standard(), *picture.font);
  return choice != nullptr;
}

std::string CPictureLook::FontTitle() const {
  auto size = [](int height) { return "8 x " + std::to_string(height); };
  if (HasOwnFont())
    return FillIn(ownCount == 512 ? TranslateText("CPictureLook", "the file's own font (%1, 512 characters)")
                                  : TranslateText("CPictureLook", "the file's own font (%1)"),
                  {size(ownHeight)});
  // The title uses the table's name and height, so a fontName of "IBM VGA 9x16" shows as "IBM VGA
  // (8 x 16)", and so does an empty one.
  if (const CFontChoice* choice = CFontTable::Find(fontName)) return std::string(choice->name) + " (" + size(choice->height) + ")";
  return FillIn(TranslateText("CPictureLook", "\"%1\", not a font here: drawn in %2"),
                {fontName, CFontTable::Standard().name});
}
