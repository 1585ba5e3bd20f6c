#include "formats/xbin_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/screen_mode.h"
#include "model/text_palette.h"
#include "support/memory_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Width and height go in low byte first, so 65535 becomes FF FF. Flags land at offset 10, where
// the round trip looks for them.
Bytes Header(int width, int height, int fontHeight, std::uint8_t flags) {
  return {'X', 'B', 'I', 'N', 26, static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
          static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
          static_cast<std::uint8_t>(fontHeight), flags};
}

struct Result {
  BOOL ok = 0;
  std::unique_ptr<CPicture> picture;
  std::string error;
  std::string note;
};

// The reader hands back raw pictures, and the first is put under a unique_ptr here. The picture
// stays null when nothing was loaded, so tests must check ok before they use it.
Result Load(const Bytes& bytes) {
  CScreenMode mode;
  CMemoryFile file(bytes);
  std::vector<CPicture*> pictures;
  CXBinFormat format;
  Result r;
  r.ok = format.Load(file, pictures, mode);
  if (!pictures.empty()) r.picture.reset(pictures.front());
  r.error = format.error;
  r.note = format.note;
  return r;
}

TEST(XBinFormatTest, ReadsPlainCellsWithPaletteAndFont) {
  Bytes b = Header(2, 1, 16, CXBinFormat::kHasPalette | CXBinFormat::kHasFont);
  // Sixteen colours of three bytes each, red first. Byte 0 is the red of colour 0, and 63 gives
  // 0xFF. Byte 5 is the blue of colour 1, and 32 gives 32 * 4 + 32 / 16 = 130, or 0x82.
  for (int i = 0; i < 48; ++i) b.push_back(static_cast<std::uint8_t>(i == 0 ? 63 : i == 5 ? 32 : 0));
  // One byte per glyph row with the leftmost pixel in the high bit, so 0x81 sets pixels 0 and 7 of
  // row 3.
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 16; ++r) b.push_back(g == 'A' && r == 3 ? 0x81 : 0);
  for (int v : std::initializer_list<int>{'A', 0x1F, 'B', 0x2E}) b.push_back(static_cast<std::uint8_t>(v));
  const Result r = Load(b);
  ASSERT_EQ(r.ok, 1) << r.error;
  const CPicture& p = *r.picture;
  ASSERT_EQ(p.grid->width, 2);
  ASSERT_EQ(p.grid->height, 1);
  EXPECT_EQ(p.grid->GetCell(0, 0), MakeCell(0x1F, 'A'));
  EXPECT_EQ(p.grid->GetCell(1, 0), MakeCell(0x2E, 'B'));
  EXPECT_EQ(p.palette->GetPixelValue(0), 0xFF0000u);  // six bits stretched to eight
  EXPECT_EQ(p.palette->GetPixelValue(1), 0x000082u);
  const std::int32_t* row = p.font->GetPixelRow('A', 3);
  EXPECT_EQ(row[0], 1);
  EXPECT_EQ(row[1], 0);
  EXPECT_EQ(row[7], 1);
  EXPECT_EQ(p.font->GetPixelRow('A', 4)[0], 0);
  EXPECT_TRUE(r.note.empty());
}

// Runs of every kind, one of them running on into the next row.
TEST(XBinFormatTest, ReadsCompressedRunsAcrossRows) {
  Bytes b = Header(3, 2, 16, CXBinFormat::kCompressed);
  // The top two bits of a run byte choose its kind and the low six hold the count less one, so
  // 0x41 is two cells sharing a character. That run fills cells 2 and 3, which in a picture 3 wide
  // are the end of row 0 and the start of row 1.
  for (int v : std::initializer_list<int>{0x01, 'a', 0x10, 'b', 0x11,   // plain: 2 cells
                         0x41, 'c', 0x20, 0x21,         // same character: 2
                         0x80, 0x30, 'd',               // same attribute: 1
                         0xC0, 'e', 0x40})              // same cell: 1
    b.push_back(static_cast<std::uint8_t>(v));
  const Result r = Load(b);
  ASSERT_EQ(r.ok, 1) << r.error;
  const CCellGrid& g = *r.picture->grid;
  const cell want[6] = {MakeCell(0x10, 'a'), MakeCell(0x11, 'b'), MakeCell(0x20, 'c'),
                        MakeCell(0x21, 'c'), MakeCell(0x30, 'd'), MakeCell(0x40, 'e')};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(g.GetCell(k % 3, k / 3), want[k]) << k;
}

// The file's own glyphs of any height a font may have are the picture's, 256 or 512 of
// them; one of no such height, or cut short, is noted and the built-in font drawn.
TEST(XBinFormatTest, UsesItsOwnFontOfAnyHeightUpTo32) {
  struct Case {
    int height;
    bool font512;
    std::size_t bytes;
    bool used;
  };
  const std::vector<Case> cases = {
      {1, false, 256, true},  {8, false, 256 * 8, true}, {14, false, 256 * 14, true},
      {32, false, 256 * 32, true}, {8, true, 512 * 8, true}, {8, false, 100, false},
      {0, false, 0, false},   {33, false, 256 * 33, false},
  };
  for (const Case& c : cases) {
    Bytes b = Header(1, 1, c.height, CXBinFormat::kHasFont | (c.font512 ? CXBinFormat::kFont512 : 0));
    // Glyph 'x' has its last row set; every other row is clear.
    const int count = c.font512 ? 512 : 256;
    for (std::size_t i = 0; i < c.bytes; ++i)
      b.push_back(c.height > 0 && i == static_cast<std::size_t>('x' * c.height + c.height - 1) ? 0xFF : 0);
    if (c.used) {
      b.push_back('x');
      b.push_back(7);
    }
    const Result r = Load(b);
    ASSERT_EQ(r.ok, 1) << c.height;
    const CPicture& p = *r.picture;
    EXPECT_EQ(p.ownFont, c.used) << c.height;
    if (c.used) {
      EXPECT_EQ(p.font->glyphHeight, c.height);
      EXPECT_EQ(p.font->glyphCount, count);
      EXPECT_EQ(p.font->GetPixelRow('x', c.height - 1)[3], 1) << c.height;
      EXPECT_EQ(p.grid->GetCell(0, 0), MakeCell(7, 'x'));
      EXPECT_TRUE(r.note.empty()) << r.note;
    } else {
      EXPECT_EQ(p.font->glyphHeight, 16) << c.height;
      EXPECT_NE(r.note.find("8 x " + std::to_string(c.height)), std::string::npos) << r.note;
    }
  }
}

// Bad files: a clear message and no picture, or a sensible picture.
TEST(XBinFormatTest, BadFilesGiveAMessageOrASensiblePicture) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;  // null: loads
  };
  const std::vector<Case> cases = {
      {"TruncatedHeader", {'X', 'B', 'I', 'N', 26, 4}, "cut short"},
      {"NotXBin", {'X', 'B', 'I', 'X', 26, 1, 0, 1, 0, 16, 0}, "does not begin with XBIN"},
      {"NoCells", Header(0, 5, 16, 0), "nothing to show"},
      {"MoreThan64MiCells", Header(65535, 65535, 16, 0), "more than the"},
      {"TruncatedRuns", [] {
         // The run announces 64 cells for a picture of 16 and the data end inside the second pair.
         // The complete first cell is kept, and the one without its attribute stays blank.
         Bytes b = Header(4, 4, 16, CXBinFormat::kCompressed);
         b.push_back(0x3F);  // 64 plain cells announced
         b.push_back('q');
         b.push_back(0x1E);
         b.push_back('r');  // its attribute is missing
         return b;
       }(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Load(c.bytes);
    if (c.error) {
      EXPECT_EQ(r.ok, 0);
      EXPECT_EQ(r.picture, nullptr);
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    } else {
      ASSERT_EQ(r.ok, 1) << r.error;
      EXPECT_EQ(r.picture->grid->GetCell(0, 0), MakeCell(0x1E, 'q'));
      EXPECT_EQ(r.picture->grid->GetCell(1, 0), kBlankCell);
    }
  }
}

// Written (compressed, no font or palette) then read, every cell comes back.
TEST(XBinFormatTest, RoundTripsCellForCell) {
  CScreenMode mode;
  CPicture picture(mode, 70, 5);
  CCellGrid& grid = *picture.grid;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 70; ++x) {
      const int k = y * 70 + x;
      // Stretches of equal cells, equal characters, equal attributes and noise.
      if (x < 20) grid.SetCell(x, y, MakeCell(0x1F, 0xB0));
      else if (x < 35) grid.SetCell(x, y, MakeCell(k, 0xDB));
      else if (x < 50) grid.SetCell(x, y, MakeCell(0x4E, k * 7));
      else grid.SetCell(x, y, MakeCell(k * 13, k * 29));
    }
  // The picture is on the stack, so this list only lends it to Save. The list that Load fills is
  // different: its picture is taken over by a unique_ptr below.
  std::vector<CPicture*> pictures{&picture};
  CXBinFormat format;
  format.sauce.title = "kept";
  CMemoryFile out;
  ASSERT_EQ(format.Save(out, pictures, mode), 1);
  ASSERT_GE(out.data.size(), 11u);
  EXPECT_EQ(out.data[10], CXBinFormat::kCompressed | CXBinFormat::kNonBlink);
  // The bound is the size without compression: 11 header bytes, 700 for the cells and 129 for a
  // SAUCE record without comments, 840 in all.
  EXPECT_LT(out.data.size(), 11u + 2 * 70 * 5 + 129);  // the runs paid off

  CMemoryFile in(out.data);
  std::vector<CPicture*> loaded;
  CXBinFormat reader;
  ASSERT_EQ(reader.Load(in, loaded, mode), 1) << reader.error;
  std::unique_ptr<CPicture> back(loaded.front());
  ASSERT_EQ(back->grid->width, 70);
  ASSERT_EQ(back->grid->height, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 70; ++x) ASSERT_EQ(back->grid->GetCell(x, y), grid.GetCell(x, y)) << x << "," << y;
  EXPECT_EQ(reader.sauce.title, "kept");
  EXPECT_EQ(reader.sauce.dataType, CSauceRecord::kXBin);
}

// The look travels through the file: a palette other than the standard one and the
// picture's own glyphs are written and read back; the standard palette and a named font
// are not written (the record names the font), and the header gives the glyphs' height.
TEST(XBinFormatTest, WritesItsOwnPaletteAndFontAndNoOther) {
  CScreenMode mode;
  auto saved = [&mode](CPicture& picture) {
    std::vector<CPicture*> pictures{&picture};
    CXBinFormat format;
    CMemoryFile out;
    EXPECT_EQ(format.Save(out, pictures, mode), 1);
    return out.data;
  };
  CPicture standard(mode, 2, 1);
  const Bytes plain = saved(standard);
  EXPECT_EQ(plain[9], 16);
  EXPECT_EQ(plain[10] & (CXBinFormat::kHasPalette | CXBinFormat::kHasFont), 0);

  CPicture own(mode, 2, 1);
  own.palette->entries[3 * 6 + 1] = 200;  // brown's green
  Bytes glyphs(512 * 12, 0);
  glyphs[static_cast<std::size_t>(300 * 12 + 5)] = 0x18;
  ASSERT_TRUE(own.font->FromBytes(8, 12, 512, glyphs));
  own.ownFont = true;
  own.fontName = "IBM EGA";
  const Bytes written = saved(own);
  EXPECT_EQ(written[9], 12);
  EXPECT_EQ(written[10] & 0x13, CXBinFormat::kHasPalette | CXBinFormat::kHasFont | CXBinFormat::kFont512);

  CMemoryFile in(written);
  std::vector<CPicture*> loaded;
  CXBinFormat reader;
  ASSERT_EQ(reader.Load(in, loaded, mode), 1) << reader.error;
  std::unique_ptr<CPicture> back(loaded.front());
  EXPECT_EQ(back->palette->entries[3 * 6 + 1], 203);  // six bits of 200, stretched
  EXPECT_EQ(back->palette->entries[3 * 7], 171);      // the other colours as they were
  ASSERT_TRUE(back->ownFont);
  EXPECT_EQ(back->font->ToBytes(), glyphs);
  EXPECT_EQ(back->fontName, "IBM EGA");  // kept, though its own glyphs are drawn

  CPicture named(mode, 2, 1);
  CPictureLook vga50 = CPictureLook::Standard();
  vga50.fontName = "IBM VGA50";
  ASSERT_TRUE(vga50.ApplyTo(named));
  CMemoryFile namedIn(saved(named));
  EXPECT_EQ(namedIn.data[9], 8);
  EXPECT_EQ(namedIn.data[10] & (CXBinFormat::kHasPalette | CXBinFormat::kHasFont), 0);
  loaded.clear();
  ASSERT_EQ(reader.Load(namedIn, loaded, mode), 1);
  std::unique_ptr<CPicture> named2(loaded.front());
  EXPECT_EQ(reader.sauce.fontName, "IBM VGA50");
  EXPECT_EQ(CPictureLook::Of(*named2), vga50);
  EXPECT_EQ(named2->font->glyphHeight, 8);
}

}  // namespace
