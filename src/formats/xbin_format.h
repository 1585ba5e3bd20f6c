#pragma once
// XBin pictures: an 11-byte header ("XBIN", 26, width, height, font height, flags), an
// optional palette of 16 six-bit RGB colours, an optional font, then the cells as
// character and attribute pairs, plain or run-length compressed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/described_format.h"

class CXBinFormat : public CDescribedFormat {
 public:
  static constexpr std::uint8_t kHasPalette = 0x01;
  static constexpr std::uint8_t kHasFont = 0x02;
  static constexpr std::uint8_t kCompressed = 0x04;
  static constexpr std::uint8_t kNonBlink = 0x08;
  static constexpr std::uint8_t kFont512 = 0x10;

  // What every XBin file begins with.
  static constexpr std::string_view kId{"XBIN\x1a", 5};

  CXBinFormat();
  ~CXBinFormat() override;

  // True when a SAUCE record's data type says the file is XBin.
  static bool DescribedBy(const CSauceRecord& sauce);
  // One row of cells as compressed runs.
  static void CompressRow(const cell* cells, int count, std::vector<std::uint8_t>& out);

 protected:
  // Save writes the first picture as compressed cells, in the picture's mode (the
  // header's non-blink flag and SAUCE's), with its palette when that is not the standard
  // one and its glyphs when they are its own (the header's font height is the picture's
  // glyphs' in any case), then sauce. 0 when the picture is wider or taller than 65535
  // (error says so) or a full buffer could not be written.
  BOOL SaveData(CByteStream& stream, const CPicture& picture) override;
  // Load reads the file into the first picture (appending one when the list is empty),
  // which takes the header's size and mode. The palette is applied, and the font as the
  // picture's own glyphs (8 x 1 to 8 x 32, 256 or 512 of them: with 512, bit 3 of an
  // attribute picks the second 256); one cut short is left out and note says so. Cells
  // that the data do not reach stay blank. 0, with error set and the pictures untouched,
  // when the header is missing or cut short or the size is none or beyond kMaxCells.
  BOOL LoadData(CFile& file, CByteStream& data, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;
  bool KeepsLook() const override;
};
