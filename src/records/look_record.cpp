/*
 * Converts a picture's look to an extension record and back; both functions rely on the same
 * positions: height and count as numbers, then font name, palette and glyph bytes as texts.
 */
#include "records/look_record.h"

#include <algorithm>

#include "model/code_page_437.h"

CExtensionRecord LookRecord(const CPictureLook& look) {
  return CExtensionRecord{EXT_LOOK,
                          {look.ownHeight, look.ownCount},
                          {Cp437ToUtf8(look.fontName), std::string(look.palette.begin(), look.palette.end()),
                           std::string(look.ownGlyphs.begin(), look.ownGlyphs.end())}};
}

std::optional<CPictureLook> LookOfRecord(const CExtensionRecord& record) {
  if (record.kind != EXT_LOOK || record.texts.size() != 3 || record.ints.size() != 2) return std::nullopt;
  const std::string& palette = record.Text(1);
  if (palette.size() != CPictureLook::kPaletteBytes) return std::nullopt;
  CPictureLook look;
  look.fontName = Utf8ToCp437(record.Text(0));
  std::copy(palette.begin(), palette.end(), look.palette.begin());
  // Clamped before narrowing, so that a huge value cannot wrap into a plausible one: 4294967312
  // would become 16 as an int, but here gives 1048576 for Valid to judge.
  look.ownHeight = static_cast<int>(std::clamp<std::int64_t>(record.Int(0), -1, 1 << 20));
  look.ownCount = static_cast<int>(std::clamp<std::int64_t>(record.Int(1), -1, 1 << 20));
  look.ownGlyphs.assign(record.Text(2).begin(), record.Text(2).end());
  if (!look.Valid()) return std::nullopt;
  return look;
}
