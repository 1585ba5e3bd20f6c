#pragma once
// XBin pictures: an 11-byte header ("XBIN", 26, width, height, font height, flags), an
// optional palette of 16 six-bit RGB colours, an optional font, then the cells as
// character and attribute pairs, plain or run-length compressed.

#include <cstdint>
#include <vector>

#include "formats/file_format.h"

class CXBinFormat : public CFileFormat {
 public:
  static constexpr std::uint8_t kHasPalette = 0x01;
  static constexpr std::uint8_t kHasFont = 0x02;
  static constexpr std::uint8_t kCompressed = 0x04;
  static constexpr std::uint8_t kNonBlink = 0x08;
  static constexpr std::uint8_t kFont512 = 0x10;

  CXBinFormat();
  ~CXBinFormat() override;

  // Writes the first picture as compressed cells with no font or palette, in the
  // picture's mode (the header's non-blink flag and SAUCE's), then sauce. 0 when there is no picture, it is wider or taller
  // than 65535, or a full buffer could not be written.
  BOOL Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;
  // Reads the file into the first picture (appending one when the list is empty), which
  // takes the header's size and mode. The palette is applied; the font too when it is 8 x 16 with
  // 256 characters, otherwise note says the built-in one is shown. Cells that the data
  // do not reach stay blank. 0, with error set and the pictures untouched, when the
  // header is missing or cut short or the size is none or beyond kMaxCells.
  BOOL Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;

  // True when bytes begin with the XBin identification.
  static bool HasHeader(const std::uint8_t* bytes, std::size_t size);
  // One row of cells as compressed runs.
  static void CompressRow(const cell* cells, int count, std::vector<std::uint8_t>& out);
};
