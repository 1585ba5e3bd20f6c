#pragma once
// What the web server hands out besides the session: the page itself (built into the
// program as resources), and the picture's font and palette as the server has them.
//
// /font is the glyphs as bits: width, height and count as one byte each (the count of
// 256 as 0), then for every glyph its rows, ceil(width / 8) bytes a row, bit 7 the
// leftmost pixel. /palette is a JSON array of the 16 colours as "#rrggbb". Both are the
// served picture's as the server started; the page itself draws with the look it is sent
// over its WebSocket (LookJson), and takes the glyphs of a font named there from
// /font/NAME (percent-encoded; a name of no font here gives the standard font).
//
// Every address the page uses is relative, so a proxy may serve it under a prefix of its
// own. The page's style and script go by names that carry a digest of their bytes
// (page.<digest>.css), kept by any cache for good; the page itself is asked for again
// each time, and what tells the session as it stands is never stored.

#include <QByteArray>
#include <QString>

#include <vector>

class CGlyphFont;
class CTextPalette;
struct CPictureLook;

class CWebContent {
 public:
  struct Item {
    QByteArray type;
    QByteArray body;
    QByteArray cache = "no-store";  // its Cache-Control
  };
  static constexpr const char* kForGood = "public, max-age=31536000, immutable";
  static constexpr const char* kAskAgain = "no-cache";

  // Font, palette and the meaning of bit 7 (a bright background with iCE colours, a
  // blinking foreground without) are read now: the server's, as they stand when it starts.
  CWebContent(const CGlyphFont& font, const CTextPalette& palette, bool iceColours);

  // What path holds; false when it names nothing.
  bool Find(const QString& path, Item& item) const;

  static QByteArray FontBytes(const CGlyphFont& font);
  static QByteArray PaletteJson(const CTextPalette& palette);
  // The look as the page is told it: {"look":{"font":NAME,"palette":[16 "#rrggbb"],
  // "height":H,"count":N,"glyphs":BASE64}}, height 0 and no glyphs when the named font
  // (/font/NAME) is drawn.
  static QByteArray LookJson(const CPictureLook& look);

 private:
  // The page's own files as served: the page, then the style and script, each under its
  // versioned name and (for a page of an older program still open) its plain one.
  struct PageFile {
    QString path;
    QByteArray type;
    QByteArray body;
    QByteArray cache;
  };
  void LoadPage();

  std::vector<PageFile> m_page;
  QByteArray m_font;
  std::vector<QByteArray> m_named;  // each font of CFontTable, in its order
  QByteArray m_palette;
  QByteArray m_display;
};
