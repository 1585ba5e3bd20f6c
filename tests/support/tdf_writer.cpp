/*
 * Builds font files in memory, byte by byte. Described fonts first become CTdfFont objects through
 * Make, which joins their glyphs' bytes into one block and notes where each starts; both Write
 * overloads then share the same path from CTdfFont to bytes. A file is the mark, the fonts one
 * after another and a closing zero.
 */
#include "support/tdf_writer.h"

#include <algorithm>
#include <cstring>

std::vector<std::uint8_t> CTdfWriter::GlyphBytes(const Glyph& glyph, bool colour) {
  std::size_t longest = 0;
  for (const std::string& row : glyph.rows) longest = std::max(longest, row.size());
  std::vector<std::uint8_t> out;
  // A width or height set by the test is stored as given, even when it disagrees with the rows, so
  // a glyph with a false size can be made.
  out.push_back(static_cast<std::uint8_t>(glyph.width >= 0 ? glyph.width : static_cast<int>(longest)));
  out.push_back(static_cast<std::uint8_t>(glyph.height >= 0 ? glyph.height : static_cast<int>(glyph.rows.size())));
  for (std::size_t y = 0; y < glyph.rows.size(); ++y) {
    // 0x0D stands between rows, not after the last. The block rows "\xDB\xDB" and "\xDB " give 02
    // 02 DB DB 0D DB 20 00.
    if (y > 0) out.push_back(0x0D);
    const std::string& row = glyph.rows[y];
    for (std::size_t x = 0; x < row.size(); ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      if (!colour) continue;
      const bool given = y < glyph.attributes.size() && x < glyph.attributes[y].size();
      out.push_back(given ? glyph.attributes[y][x] : 0x07);
    }
  }
  out.push_back(0x00);
  return out;
}

CTdfFont CTdfWriter::Make(const Font& font) {
  std::vector<std::uint8_t> data;
  CTdfFont::Offsets offsets;
  offsets.fill(CTdfFont::kAbsent);
  for (const Glyph& g : font.glyphs) {
    // Going through unsigned char keeps letters above 0x7F from turning negative. The letter must
    // lie within the range that offsets covers from kFirst. The offset is taken before the bytes
    // are appended: after an 8-byte first glyph, the second starts at 8.
    offsets[static_cast<std::size_t>(static_cast<unsigned char>(g.letter) - CTdfFont::kFirst)] =
        static_cast<std::uint16_t>(data.size());
    const std::vector<std::uint8_t> bytes = GlyphBytes(g, font.kind == CTdfFont::Kind::kColour);
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  return CTdfFont(font.name, font.kind, font.spacing, std::move(data), offsets);
}

void CTdfWriter::AppendMark(std::vector<std::uint8_t>& out) {
  out.push_back(0x13);
  const char text[] = "TheDraw FONTS file";
  out.insert(out.end(), text, text + 18);
  out.push_back(0x1A);
}

void CTdfWriter::AppendFont(std::vector<std::uint8_t>& out, const CTdfFont& font) {
  const std::uint8_t signature[] = {0x55, 0xAA, 0x00, 0xFF};
  out.insert(out.end(), signature, signature + 4);
  const std::string& name = font.Name();
  // The name field has a fixed size: a longer name is cut to kNameLength, a shorter one padded
  // with zeros.
  out.push_back(static_cast<std::uint8_t>(std::min(name.size(), CTdfFont::kNameLength)));
  for (std::size_t i = 0; i < CTdfFont::kNameLength; ++i)
    out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  out.insert(out.end(), 4, 0);
  out.push_back(static_cast<std::uint8_t>(font.GetKind()));
  out.push_back(static_cast<std::uint8_t>(font.Spacing()));
  const std::size_t size = font.Data().size();
  // Low byte first, as for the offsets below: a size of 300 is stored as 2C 01.
  out.push_back(static_cast<std::uint8_t>(size & 0xFF));
  out.push_back(static_cast<std::uint8_t>(size >> 8));
  for (std::uint16_t offset : font.GetOffsets()) {
    out.push_back(static_cast<std::uint8_t>(offset & 0xFF));
    out.push_back(static_cast<std::uint8_t>(offset >> 8));
  }
  out.insert(out.end(), font.Data().begin(), font.Data().end());
}

std::vector<std::uint8_t> CTdfWriter::Write(const std::vector<CTdfFont>& fonts) {
  std::vector<std::uint8_t> out;
  AppendMark(out);
  for (const CTdfFont& font : fonts) AppendFont(out, font);
  out.push_back(0x00);
  return out;
}

std::vector<std::uint8_t> CTdfWriter::Write(const std::vector<Font>& fonts) {
  std::vector<CTdfFont> made;
  for (const Font& font : fonts) made.push_back(Make(font));
  return Write(made);
}
