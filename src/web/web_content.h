#pragma once
// What the web server hands out besides the session: the page itself (built into the
// program as resources), and the picture's font and palette as the server has them.
//
// /font is the glyphs as bits: width, height and count as one byte each (the count of
// 256 as 0), then for every glyph its rows, ceil(width / 8) bytes a row, bit 7 the
// leftmost pixel. /palette is a JSON array of the 16 colours as "#rrggbb".

#include <QByteArray>
#include <QString>

class CGlyphFont;
class CTextPalette;

class CWebContent {
 public:
  struct Item {
    QByteArray type;
    QByteArray body;
  };

  // Font, palette and the meaning of bit 7 (a bright background with iCE colours, a
  // blinking foreground without) are read now: the server's, as they stand when it starts.
  CWebContent(const CGlyphFont& font, const CTextPalette& palette, bool iceColours);

  // What path holds; false when it names nothing.
  bool Find(const QString& path, Item& item) const;

  static QByteArray FontBytes(const CGlyphFont& font);
  static QByteArray PaletteJson(const CTextPalette& palette);

 private:
  QByteArray m_font;
  QByteArray m_palette;
  QByteArray m_display;
};
