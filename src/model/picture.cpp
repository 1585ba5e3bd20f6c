/*
 * Builds a picture with its grid, font and palette in place from the start, and lets one picture
 * take over another's look.
 */
#include "model/picture.h"

#include <vector>

#include "model/row_cell_grid.h"
#include "model/screen_mode.h"

CPicture::CPicture(CScreenMode& screenMode, int width, int height) {
  // Both must be 0 to get the default size; a single 0 goes to the grid as given.
  if (width == 0 && height == 0) {
    width = screenMode.defaultColumns;
    height = screenMode.defaultRows;
  }
  grid = std::make_unique<CRowCellGrid>(width, height);
  font = std::make_unique<CGlyphFont>(8, 16, 256);
  font->LoadFromFirstOf(CGlyphFont::FileCandidates(CGlyphFont::ProgramDirectory()));
  palette = std::make_unique<CTextPalette>(16);
  palette->SetDefaultColours();
}

CPicture::~CPicture() {
  grid.reset();
  font.reset();
  palette.reset();
}

std::string CPicture::FontFilePath() {
  const std::vector<std::string> paths = CGlyphFont::FileCandidates(CGlyphFont::ProgramDirectory());
  return paths.empty() ? std::string() : paths.front();
}

BOOL CPicture::LoadFont(CGlyphFont& font, const std::string& path) { return font.LoadFromPath(path); }

void CPicture::TakeLook(CPicture& from) {
  // Moving leaves from without a font, and likewise without a palette below. A part that from
  // lacks keeps this picture's own.
  if (from.font) font = std::move(from.font);
  if (from.palette) palette = std::move(from.palette);
  fontName = from.fontName;
  ownFont = from.ownFont;
}
