#pragma once
// The glyph bitmaps, expanded to one value per pixel (1 foreground, 0 background) so the
// renderer decides a pixel with one array access.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cell.h"

class CFile;

class CGlyphFont {
 public:
  // The tallest glyphs a picture's own font may have (an XBin file's limit).
  static constexpr int kMaxHeight = 32;

  CGlyphFont(int width, int height, int count);
  CGlyphFont(const CGlyphFont&) = delete;
  CGlyphFont& operator=(const CGlyphFont&) = delete;
  virtual ~CGlyphFont();

  // Replaces the bitmap storage; every pixel starts as background. Always 1.
  BOOL Allocate(int width, int height, int count);
  // The glyphWidth pixels of one pixel row (0 at the top) of one glyph. Outside the
  // font it answers a background row rather than reading past the storage.
  const std::int32_t* GetPixelRow(int glyph, int row) const;
  // One read of glyphCount x rowsPerGlyph bytes from the file's position, a byte per
  // pixel row, bit 7 the leftmost pixel. A short file fills as far as it goes. Returns
  // 0, leaving the bitmap unchanged, when the read yields nothing. Lets CFileException
  // through.
  BOOL LoadFromFile(CFile& file);
  // Opens path and loads it as above. 0, leaving the bitmap as it was, when the file does
  // not open, cannot be read or is empty.
  BOOL LoadFromPath(const std::string& path);
  // Loads the first of paths that yields data: its index, or -1 when none does.
  int LoadFromFirstOf(const std::vector<std::string>& paths);

  // Where font.fnt, or another font file of the program's, is looked for, in order
  // (ProgramFileCandidates).
  static std::vector<std::string> FileCandidates(const std::string& programDir);
  static std::vector<std::string> FileCandidates(const std::string& programDir, const std::string& fileName);

  // The glyphs as a font file holds them: each glyph's rows from the top, bytesPerRow
  // bytes a row, bit 7 the leftmost pixel.
  std::vector<std::uint8_t> ToBytes() const;
  // Made width x height x count from such bytes; false, leaving the font as it was, when
  // there are not exactly that many or the size is none a picture's font may have.
  bool FromBytes(int width, int height, int count, const std::vector<std::uint8_t>& bytes);
  // The absolute directory of the running executable (base's ProgramDirectory).
  static std::string ProgramDirectory();

  // Entry glyph x rowsPerGlyph + row is one pixel row of glyphWidth values.
  std::vector<std::unique_ptr<std::int32_t[]>> pixelRows;
  std::int32_t glyphWidth = 0;
  std::int32_t glyphHeight = 0;
  std::int32_t glyphCount = 0;
  std::int32_t bytesPerRow = 0;
  std::int32_t rowsPerGlyph = 0;

 private:
  std::vector<std::int32_t> m_blankRow;
};
