#include "model/picture.h"

#include <filesystem>
#include <system_error>

#include "framework/file.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"

CPicture::CPicture(CScreenMode& screenMode, int width, int height) {
  if (width == 0 && height == 0) {
    width = screenMode.defaultColumns;
    height = screenMode.defaultRows;
  }
  grid = std::make_unique<CRowCellGrid>(width, height);
  font = std::make_unique<CGlyphFont>(8, 16, 256);
  const std::string path = FontFilePath();
  if (!path.empty()) LoadFont(*font, path);
  palette = std::make_unique<CTextPalette>(16);
  palette->SetDefaultColours();
}

CPicture::~CPicture() {
  grid.reset();
  font.reset();
  palette.reset();
}

std::string CPicture::FontFilePath() {
  namespace fs = std::filesystem;
  std::error_code error;
  // The running executable itself, never the current directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return {};
  const fs::path dir = fs::absolute(exe.parent_path(), error);
  if (error) return {};
  return (dir / (std::string("font") + "." + "fnt")).string();
}

BOOL CPicture::LoadFont(CGlyphFont& font, const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // A file that opens but cannot be read (a directory, an I/O error) is not reported.
  try {
    const BOOL loaded = font.LoadFromFile(file);
    file.Close();
    return loaded;
  } catch (const CFileException&) {
    return 0;
  }
}
