/*
 * Expands font bytes of one bit per pixel into one integer per pixel, and packs them back.
 * Allocate sets the dimensions and storage that the other methods index by, so it must precede a
 * load, and it discards earlier glyphs. LoadFromFirstOf tries paths through LoadFromPath, which
 * opens a file and hands it to LoadFromFile; FromBytes fills the same storage from memory.
 * Pointers from GetPixelRow last only until the next Allocate.
 */
#include "model/glyph_font.h"

#include <algorithm>

#include "base/file.h"
#include "base/program_files.h"

CGlyphFont::CGlyphFont(int width, int height, int count) { Allocate(width, height, count); }

CGlyphFont::~CGlyphFont() = default;

BOOL CGlyphFont::Allocate(int width, int height, int count) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  count = std::max(count, 0);
  pixelRows.clear();
  glyphWidth = width;
  glyphHeight = height;
  glyphCount = count;
  // Rounded up to whole bytes: a width of 8 gives 1, a width of 9 gives 2. The rowsPerGlyph below
  // therefore counts bytes, and equals the height only for widths 1 to 8.
  bytesPerRow = (width + 7) / 8;
  rowsPerGlyph = height * bytesPerRow;
  // Zeroed, so a glyph that no file sets shows as background.
  pixelRows.resize(static_cast<size_t>(count) * static_cast<size_t>(rowsPerGlyph));
  for (auto& row : pixelRows) row = std::make_unique<std::int32_t[]>(static_cast<size_t>(width));
  m_blankRow.assign(static_cast<size_t>(width), 0);
  return 1;
}

const std::int32_t* CGlyphFont::GetPixelRow(int glyph, int row) const {
  // The casts turn a negative index into a huge one, so a single comparison rejects both ends.
  if (static_cast<unsigned>(glyph) >= static_cast<unsigned>(glyphCount) ||
      static_cast<unsigned>(row) >= static_cast<unsigned>(rowsPerGlyph)) {
    return m_blankRow.data();
  }
  return pixelRows[static_cast<size_t>(glyph) * rowsPerGlyph + row].get();
}

BOOL CGlyphFont::LoadFromFile(CFile& file) {
  // Read into a local buffer first, so that a read that yields nothing or throws leaves the glyphs
  // untouched.
  std::vector<std::uint8_t> bytes(pixelRows.size());
  const unsigned got =
      bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
  if (got == 0) return 0;
  const int bits = std::min(glyphWidth, 8);
  for (size_t i = 0; i < std::min<size_t>(got, bytes.size()); ++i) {
    std::int32_t* pixels = pixelRows[i].get();
    for (int j = 0; j < bits; ++j) pixels[j] = (bytes[i] & (0x80 >> j)) ? 1 : 0;
  }
  return 1;
}

BOOL CGlyphFont::LoadFromPath(const std::string& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // A file that opens but cannot be read (a directory, an I/O error) counts as absent.
  try {
    const BOOL loaded = LoadFromFile(file);
    file.Close();
    return loaded;
  } catch (const CFileException&) {
    return 0;
  }
}

int CGlyphFont::LoadFromFirstOf(const std::vector<std::string>& paths) {
  for (size_t i = 0; i < paths.size(); ++i) {
    if (LoadFromPath(paths[i])) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> CGlyphFont::FileCandidates(const std::string& programDir) {
  return FileCandidates(programDir, std::string("font") + "." + "fnt");
}

std::vector<std::string> CGlyphFont::FileCandidates(const std::string& programDir, const std::string& fileName) {
  return ProgramFileCandidates(programDir, fileName);
}

std::vector<std::uint8_t> CGlyphFont::ToBytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(glyphCount) * static_cast<std::size_t>(rowsPerGlyph));
  for (int glyph = 0; glyph < glyphCount; ++glyph) {
    for (int row = 0; row < glyphHeight; ++row) {
      const std::int32_t* pixels = GetPixelRow(glyph, row);
      for (int b = 0; b < bytesPerRow; ++b) {
        std::uint8_t byte = 0;
        // The second condition stops at the glyph's right edge: at width 12 the second byte takes
        // pixels 8 to 11 and its low four bits stay 0.
        for (int bit = 0; bit < 8 && 8 * b + bit < glyphWidth; ++bit)
          if (pixels[8 * b + bit] != 0) byte |= static_cast<std::uint8_t>(0x80 >> bit);
        out.push_back(byte);
      }
    }
  }
  return out;
}

bool CGlyphFont::FromBytes(int width, int height, int count, const std::vector<std::uint8_t>& bytes) {
  // All checks precede Allocate, which would already have wiped the old glyphs. With the width
  // fixed at 8 a row is one byte, so bytes[i] belongs to pixelRows[i], and 16 rows x 256 glyphs
  // need exactly 4096 bytes.
  if (width != 8 || height < 1 || height > kMaxHeight || (count != 256 && count != 512) ||
      bytes.size() != static_cast<std::size_t>(height) * static_cast<std::size_t>(count))
    return false;
  Allocate(width, height, count);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::int32_t* pixels = pixelRows[i].get();
    for (int j = 0; j < 8; ++j) pixels[j] = (bytes[i] & (0x80 >> j)) ? 1 : 0;
  }
  return true;
}

std::string CGlyphFont::ProgramDirectory() { return ::ProgramDirectory(); }
