/*
 * Splits a font file into fonts and keeps the ones that parse. Read checks the mark, then steps
 * from header to header, with ReadFont handling one font and returning where the next begins.
 * ReadFont parses every letter once and strikes the bad ones from the offset table, which is what
 * lets CTdfFont parse them again later without reporting errors. Both add to fonts and problems,
 * which Read clears at the start, so a reader can be used again.
 */
#include "big_letters/tdf_reader.h"

#include <cstring>

#include "base/translation.h"
#include "model/code_page_437.h"

namespace {

const char kMarkText[] = "TheDraw FONTS file";

std::string Quoted(const std::string& cp437) { return "\"" + Cp437ToUtf8(cp437) + "\""; }

}  // namespace

bool CTdfReader::Read(const std::uint8_t* data, std::size_t size) {
  fonts.clear();
  problems.clear();
  error.clear();
  if (size > kMaxFileBytes) {
    error = FillIn(TranslateText("CTdfReader", "it is larger than %1 MiB, which no font file is"),
                   {std::to_string(kMaxFileBytes >> 20)});
    return false;
  }
  // The length is tested first, so the bytes looked at exist: 1 + 18 + 1 = 20, which is
  // kMarkLength.
  if (size < kMarkLength || data[0] != 0x13 || std::memcmp(data + 1, kMarkText, 18) != 0 || data[19] != 0x1A) {
    error = TranslateText("CTdfReader",
                          "it is not a TheDraw font file: it does not begin with the mark such a file begins with");
    return false;
  }
  std::size_t at = kMarkLength;
  std::size_t number = 1;
  while (at < size && data[at] != 0x00) {
    // number starts at 1 and also counts fonts that were left out, so the loop stops at the 65th
    // header, whatever became of the first 64.
    if (number > kMaxFonts) {
      problems.push_back(FillIn(TranslateText("CTdfReader", "it holds more than %1 fonts; the rest were left out"),
                                {std::to_string(kMaxFonts)}));
      break;
    }
    if (size - at < sizeof kFontSignature || std::memcmp(data + at, kFontSignature, sizeof kFontSignature) != 0) {
      problems.push_back(
          FillIn(TranslateText("CTdfReader", "the bytes from byte %1 on begin no font; they were left out"),
                 {std::to_string(at)}));
      break;
    }
    // Positions here are at least kMarkLength, so 0 cannot be a real one and is free to mean that
    // no next font can be found.
    at = ReadFont(data, size, at, number++);
    if (at == 0) break;
  }
  if (fonts.empty() && problems.empty()) problems.push_back(TranslateText("CTdfReader", "it holds no fonts"));
  return true;
}

std::size_t CTdfReader::ReadFont(const std::uint8_t* data, std::size_t size, std::size_t at, std::size_t number) {
  const std::string which = FillIn(TranslateText("CTdfReader", "font %1"), {std::to_string(number)});
  if (size - at < kFontHeaderLength) {
    problems.push_back(
        FillIn(TranslateText("CTdfReader", "%1 was left out: the file ends inside its header"), {which}));
    return 0;
  }
  const std::uint8_t* h = data + at + sizeof kFontSignature;
  // The length byte may say up to 255, but the name field has 12 bytes.
  const std::size_t nameLength = std::min<std::size_t>(h[0], CTdfFont::kNameLength);
  std::string name(reinterpret_cast<const char*>(h + 1), nameLength);
  name.resize(std::strlen(name.c_str()));  // a name ends at its first zero too
  // Steps over the length byte, the full name field however short the name is, and four bytes that
  // are not read.
  const std::uint8_t* p = h + 1 + CTdfFont::kNameLength + 4;
  const std::uint8_t kind = p[0];
  const int spacing = p[1];
  // Low byte first: 0x10 then 0x02 is 0x0210, or 528 bytes. Two bytes keep the length at 65535 or
  // less.
  const std::size_t dataLength = static_cast<std::size_t>(p[2] | (p[3] << 8));
  CTdfFont::Offsets offsets;
  for (int i = 0; i < CTdfFont::kLetters; ++i) offsets[i] = static_cast<std::uint16_t>(p[4 + 2 * i] | (p[5 + 2 * i] << 8));
  const std::size_t start = at + kFontHeaderLength;
  const std::string named = which + " (" + Quoted(name) + ")";
  // The header check above guarantees start <= size, so the subtraction cannot wrap.
  if (size - start < dataLength) {
    problems.push_back(
        FillIn(TranslateText("CTdfReader", "%1 was left out: its letters need %2 bytes and the file ends after %3"),
               {named, std::to_string(dataLength), std::to_string(size - start)}));
    return 0;
  }
  // Worked out before the font is judged, so that one of an unknown kind or without letters can be
  // skipped and reading goes on behind it.
  const std::size_t next = start + dataLength;
  if (kind > static_cast<std::uint8_t>(CTdfFont::Kind::kColour)) {
    problems.push_back(
        FillIn(TranslateText("CTdfReader", "%1 was left out: it is of a kind this program does not know (%2)"),
               {named, std::to_string(kind)}));
    return next;
  }
  // The font gets its own copy of the bytes, so it does not depend on data after Read. The offsets
  // count from the start of this copy.
  std::vector<std::uint8_t> letters(data + start, data + next);
  for (int i = 0; i < CTdfFont::kLetters; ++i) {
    if (offsets[i] == CTdfFont::kAbsent) continue;
    CTdfGlyph glyph;
    std::string why;
    if (!CTdfGlyph::Parse(letters.data(), letters.size(), offsets[i], kind == 2, glyph, why)) {
      problems.push_back(FillIn(TranslateText("CTdfReader", "%1: the letter %2 was left out: %3"),
                                {named, std::string(1, static_cast<char>(CTdfFont::kFirst + i)), why}));
      // Only the table entry changes; the letter's bytes stay, so the other offsets remain right.
      offsets[i] = CTdfFont::kAbsent;
    }
  }
  // name and letters are moved from here on, which is why later messages use named.
  CTdfFont font(std::move(name), static_cast<CTdfFont::Kind>(kind), spacing, std::move(letters), offsets);
  if (font.LetterCount() == 0) {
    problems.push_back(FillIn(TranslateText("CTdfReader", "%1 was left out: it has no letters"), {named}));
    return next;
  }
  fonts.push_back(std::move(font));
  return next;
}
