/*
 * Prepares at construction the bytes the web server answers with, and afterwards finds them by
 * path. The constructor encodes the picture's font and palette, loads the page's files and encodes
 * every font of the table, so Find hands out finished bodies, and a later change to the font or
 * palette passed in does not show in them. The encoders are static and keep no state: FontBytes
 * does both the picture's font and the named ones, PaletteJson both /palette and the colours
 * inside LookJson.
 */
#include "web/web_content.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "model/font_table.h"
#include "model/code_page_437.h"
#include "model/glyph_font.h"
#include "model/picture_look.h"
#include "model/text_palette.h"

namespace {

}  // namespace

CWebContent::CWebContent(const CGlyphFont& font, const CTextPalette& palette, bool iceColours)
    : m_font(FontBytes(font)),
      m_palette(PaletteJson(palette)),
      m_display(iceColours ? R"({"iceColours":true})" : R"({"iceColours":false})") {
  LoadPage();
  // Find turns a font's place in the table into an index of m_named, so every font must be pushed
  // here, in table order; leaving one out would shift all after it.
  for (const CFontChoice& choice : CFontTable::Fonts()) {
    CGlyphFont named(8, choice.height, 256);
    CFontTable::Load(choice, named);
    m_named.push_back(FontBytes(named));
  }
}

bool CWebContent::Find(const QString& path, Item& item) const {
  if (path == "/font") {
    // Without a third value the item keeps its default no-store; the page's files below bring
    // their own.
    item = {"application/octet-stream", m_font};
    return true;
  }
  if (path.startsWith("/font/")) {
    const std::string name = QUrl::fromPercentEncoding(path.mid(6).toUtf8()).toStdString();
    const CFontChoice* choice = CFontTable::Find(name);
    // The choice points into the table, so its distance from the start is the index; an unknown
    // name takes index 0.
    const std::size_t index = choice == nullptr ? 0 : static_cast<std::size_t>(choice - CFontTable::Fonts().data());
    item = {"application/octet-stream", m_named[index]};
    return true;
  }
  if (path == "/palette") {
    item = {"application/json", m_palette};
    return true;
  }
  if (path == "/display") {
    item = {"application/json", m_display};
    return true;
  }
  for (const PageFile& file : m_page) {
    if (path != file.path) continue;
    item = {file.type, file.body, file.cache};
    return true;
  }
  return false;
}

void CWebContent::LoadPage() {
  const auto read = [](const char* resource) {
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  QByteArray page = read(":/web/page.html");
  for (const auto& [name, ext, type] : {std::tuple{"page", "css", "text/css; charset=utf-8"},
                                        std::tuple{"page", "js", "text/javascript; charset=utf-8"}}) {
    const QByteArray body = read((QString(":/web/") + name + "." + ext).toUtf8().constData());
    // Sixteen hex digits are the first 8 bytes of the hash. Changed bytes give a new name, which
    // is what makes kForGood right for it.
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16);
    const QByteArray plain = QByteArray(name) + "." + ext;
    const QByteArray versioned = QByteArray(name) + "." + digest + "." + ext;
    // The page names them as attribute values: "page.css" there, nowhere else.
    page.replace("\"" + plain + "\"", "\"" + versioned + "\"");
    m_page.push_back({"/" + QString::fromLatin1(versioned), type, body, kForGood});
    m_page.push_back({"/" + QString::fromLatin1(plain), type, body, kAskAgain});
  }
  // Pushed after the loop, because only then are both names in the page rewritten.
  m_page.push_back({"/", "text/html; charset=utf-8", page, kAskAgain});
}

QByteArray CWebContent::FontBytes(const CGlyphFont& font) {
  const int width = font.glyphWidth;
  const int height = font.glyphHeight;
  const int count = 256;
  QByteArray out;
  out.append(static_cast<char>(width));
  out.append(static_cast<char>(height));
  out.append(static_cast<char>(count & 0xFF));
  // Each row fills whole bytes: a width of 8 takes one, a width of 9 takes two, the second with
  // pixel 8 in its bit 7 and zeros below. An 8 x 16 font comes to 3 + 256 * 16 = 4099 bytes.
  const int rowBytes = (width + 7) / 8;
  for (int glyph = 0; glyph < count; ++glyph) {
    for (int row = 0; row < height; ++row) {
      const std::int32_t* pixels = font.GetPixelRow(glyph, row);
      for (int b = 0; b < rowBytes; ++b) {
        unsigned char byte = 0;
        for (int bit = 0; bit < 8 && 8 * b + bit < width; ++bit) {
          if (pixels[8 * b + bit] != 0) byte |= static_cast<unsigned char>(0x80 >> bit);
        }
        out.append(static_cast<char>(byte));
      }
    }
  }
  return out;
}

QByteArray CWebContent::LookJson(const CPictureLook& look) {
  CTextPalette palette(16);
  std::copy(look.palette.begin(), look.palette.end(), palette.entries.begin());
  const QByteArray name = QByteArray::fromStdString(Cp437ToUtf8(look.fontName));
  QByteArray escaped;
  for (char c : name) {
    if (c == '"' || c == '\\') escaped += '\\';
    // The cast keeps the UTF-8 bytes from 0x80 up, which a signed char would make negative and so
    // drop; control characters, not allowed raw in a JSON string, are left out.
    if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
  }
  const QByteArray glyphs(reinterpret_cast<const char*>(look.ownGlyphs.data()), static_cast<qsizetype>(look.ownGlyphs.size()));
  return "{\"look\":{\"font\":\"" + escaped + "\",\"palette\":" + PaletteJson(palette) +
         ",\"height\":" + QByteArray::number(look.ownHeight) + ",\"count\":" + QByteArray::number(look.ownCount) +
         ",\"glyphs\":\"" + glyphs.toBase64() + "\"}}";
}

QByteArray CWebContent::PaletteJson(const CTextPalette& palette) {
  QByteArray out = "[";
  for (int i = 0; i < 16; ++i) {
    char colour[16];
    // The mask keeps the number to six digits, so the text with its quotes is 9 characters and
    // fits the buffer.
    std::snprintf(colour, sizeof colour, "\"#%06x\"", static_cast<unsigned>(palette.GetPixelValue(i) & 0xFFFFFF));
    out += (i == 0 ? "" : ",") + QByteArray(colour);
  }
  return out + "]";
}
