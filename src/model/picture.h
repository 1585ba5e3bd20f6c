#pragma once
// One picture: its cells, its font and its palette, all owned.

#include <memory>
#include <string>

#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/text_palette.h"

class CScreenMode;

class CPicture {
 public:
  // width and height give the grid size; when both are 0 the screen mode's default size
  // is used. The font comes from the first of CGlyphFont::FileCandidates that yields data
  // (font.fnt beside the executable, then the installed data folder); when none does,
  // every glyph stays empty and the picture says nothing (the application tells the
  // user once).
  CPicture(CScreenMode& screenMode, int width, int height);
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;
  virtual ~CPicture();

  // font.fnt in the directory of the running executable, the first place looked in;
  // empty if that directory is unknown.
  static std::string FontFilePath();
  // Fills font from the file at path. 0, leaving the font as it was, when the file does
  // not open, cannot be read or is empty.
  static BOOL LoadFont(CGlyphFont& font, const std::string& path);

  // The destructor releases grid, then font, then palette.
  std::unique_ptr<CCellGrid> grid;
  std::unique_ptr<CGlyphFont> font;
  std::unique_ptr<CTextPalette> palette;
  // What bit 7 of an attribute means: a bright background (iCE colours) when true, a
  // blinking foreground when false. A new picture is iCE; a file's reader sets the mode
  // the file declares, and every writer writes it back.
  bool iceColours = true;
  // How each cell is shown: a 9th pixel column after the glyph's 8 (the display's
  // letter spacing), and the taller cells of the old screens whose pixels were not
  // square. Both are kept in the file's description, and neither changes a cell.
  bool ninePixelColumns = false;
  bool legacyAspect = false;
  // The font the picture's description names (empty: none, IBM VGA), kept as the file
  // gave it so that a save writes it back; and whether the glyphs are the picture's own
  // (an XBin file's font) rather than that named font. See CPictureLook.
  std::string fontName;
  bool ownFont = false;

  // from's font and palette, with its font name, become this picture's.
  void TakeLook(CPicture& from);
};
