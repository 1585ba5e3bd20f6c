// Any bytes as a big-letter font file: the reader refuses with a message and no fonts, or
// keeps fonts whose every letter parses within the bounds; every font lays out every
// letter it has (in each outline set) within the bounds; and the fonts written back and
// read again come back the same, with nothing left out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "big_letters/big_letter_renderer.h"
#include "big_letters/outline_styles.h"
#include "big_letters/tdf_reader.h"
#include "support/tdf_writer.h"

namespace {

void CheckFont(const CTdfFont& font) {
  if (font.Name().size() > CTdfFont::kNameLength || font.GetKind() > CTdfFont::Kind::kColour) __builtin_trap();
  if (font.LetterCount() < 1 || font.LetterGap() < 0 || font.LetterGap() > CTdfFont::kMaxGap) __builtin_trap();
  std::string word = " ";
  for (int code = CTdfFont::kFirst; code <= CTdfFont::kLast; ++code) {
    word += static_cast<char>(code);
    if (!font.Has(code)) continue;
    const CTdfGlyph glyph = font.Glyph(code);
    if (glyph.width > CTdfGlyph::kMaxWidth || glyph.height > CTdfGlyph::kMaxHeight) __builtin_trap();
    if (glyph.cells.size() != static_cast<std::size_t>(glyph.width) * glyph.height) __builtin_trap();
  }
  const int styles = font.GetKind() == CTdfFont::Kind::kOutline ? COutlineStyles::Count() : 1;
  for (int style = 0; style < styles; ++style) {
    const CBigLetterBlock block = CBigLetterRenderer::Render(font, word, {0x1F, style});
    const std::size_t cells = static_cast<std::size_t>(block.width) * block.height;
    if (block.cells.size() != cells || block.present.size() != cells) __builtin_trap();
    if (block.height > CTdfGlyph::kMaxHeight) __builtin_trap();
    if (block.width > static_cast<int>(word.size()) * (CTdfGlyph::kMaxWidth + CTdfFont::kMaxGap)) __builtin_trap();
    // Every letter the font lacks in both cases is named, and nothing else.
    for (char c : block.missing)
      if (CBigLetterRenderer::LetterFor(font, static_cast<unsigned char>(c)) >= 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CTdfReader reader;
  if (!reader.Read(data, size)) {
    if (reader.error.empty() || !reader.fonts.empty()) __builtin_trap();
    return 0;
  }
  if (reader.fonts.size() > CTdfReader::kMaxFonts) __builtin_trap();
  if (reader.fonts.empty() && reader.problems.empty()) __builtin_trap();  // an empty file is said
  for (const CTdfFont& font : reader.fonts) CheckFont(font);

  const std::vector<std::uint8_t> bytes = CTdfWriter::Write(reader.fonts);
  CTdfReader again;
  if (!again.Read(bytes.data(), bytes.size()) || !again.problems.empty()) {
    if (!reader.fonts.empty()) __builtin_trap();
    return 0;
  }
  if (again.fonts.size() != reader.fonts.size()) __builtin_trap();
  for (std::size_t i = 0; i < reader.fonts.size(); ++i) {
    const CTdfFont& a = reader.fonts[i];
    const CTdfFont& b = again.fonts[i];
    if (a.Name() != b.Name() || a.GetKind() != b.GetKind() || a.Spacing() != b.Spacing()) __builtin_trap();
    for (int code = CTdfFont::kFirst; code <= CTdfFont::kLast; ++code)
      if (a.Has(code) != b.Has(code) || !(a.Glyph(code) == b.Glyph(code))) __builtin_trap();
  }
  return 0;
}
