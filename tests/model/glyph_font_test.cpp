// Expanding the font file into per-pixel values.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "model/glyph_font.h"
#include "support/temp_dir.h"

namespace {

class GlyphFontTest : public testing::Test {
 protected:
  // Writes the bytes to font.fnt in the scratch directory and passes the opened file to the font,
  // whose result (1 or 0) it returns. A second call in one test reuses the same name, so the font
  // then reads the new content. A failed open is reported but does not stop the load.
  BOOL Load(CGlyphFont& font, const std::vector<unsigned char>& bytes) {
    CFile file;
    EXPECT_EQ(file.Open(dir.Write("font.fnt", bytes), CFile::modeRead), 1);
    return font.LoadFromFile(file);
  }

  // Copies glyphWidth values from the returned pointer without a null check, so GetPixelRow must
  // give a readable row for every index a test passes, even one outside the font.
  static std::vector<int> Row(const CGlyphFont& font, int glyph, int row) {
    const std::int32_t* p = font.GetPixelRow(glyph, row);
    return std::vector<int>(p, p + font.glyphWidth);
  }

  static bool AllBackground(const CGlyphFont& font) {
    for (int g = 0; g < font.glyphCount; ++g) {
      for (int r = 0; r < font.rowsPerGlyph; ++r) {
        for (int j = 0; j < font.glyphWidth; ++j) {
          if (font.GetPixelRow(g, r)[j] != 0) return false;
        }
      }
    }
    return true;
  }

  CTempDir dir;
};

TEST_F(GlyphFontTest, NewFontHasTheGeometryAndOnlyBackground) {
  CGlyphFont font(8, 16, 256);
  EXPECT_EQ(font.glyphWidth, 8);
  EXPECT_EQ(font.glyphHeight, 16);
  EXPECT_EQ(font.glyphCount, 256);
  EXPECT_EQ(font.bytesPerRow, 1);
  EXPECT_EQ(font.rowsPerGlyph, 16);
  // pixelRows counts rows, not pixels: 256 glyphs of 16 rows make 4096, the same as the number of
  // bytes in a full font file.
  EXPECT_EQ(font.pixelRows.size(), 4096u);
  EXPECT_TRUE(AllBackground(font));
}

TEST_F(GlyphFontTest, ByteBecomesOnePixelRowLeftmostBitFirst) {
  std::vector<unsigned char> bytes(4096, 0);
  // Glyph 65, row 3 is byte 16 * 65 + 3 = 1043. The bits of 0x81 are 10000001, so just the
  // outermost pixels are set. The neighbouring rows and the same row of the next glyph are checked
  // to stay blank.
  bytes[16 * 65 + 3] = 0x81;
  CGlyphFont font(8, 16, 256);
  ASSERT_EQ(Load(font, bytes), 1);
  EXPECT_EQ(Row(font, 65, 3), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Row(font, 65, 2), std::vector<int>(8, 0));
  EXPECT_EQ(Row(font, 65, 4), std::vector<int>(8, 0));
  EXPECT_EQ(Row(font, 66, 3), std::vector<int>(8, 0));
}

TEST_F(GlyphFontTest, EveryByteLandsInItsGlyphAndRow) {
  std::vector<unsigned char> bytes(4096);
  // Since 37 is odd, each run of 256 bytes takes every value once, and adjacent bytes differ, so a
  // row shifted by one would show up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  CGlyphFont font(8, 16, 256);
  ASSERT_EQ(Load(font, bytes), 1);
  for (int i = 0; i < 4096; ++i) {
    const std::int32_t* row = font.GetPixelRow(i / 16, i % 16);
    for (int j = 0; j < 8; ++j) {
      ASSERT_EQ(row[j], (bytes[i] >> (7 - j)) & 1) << "byte " << i << " pixel " << j;
    }
  }
}

TEST_F(GlyphFontTest, EmptyFileLoadsNothingAndKeepsTheBitmap) {
  CGlyphFont font(8, 16, 256);
  ASSERT_EQ(Load(font, std::vector<unsigned char>(4096, 0xFF)), 1);
  // The bitmap is full of ones from the first load, so a load that cleared it before finding the
  // file empty would fail the row check.
  EXPECT_EQ(Load(font, {}), 0);
  EXPECT_EQ(Row(font, 255, 15), std::vector<int>(8, 1));
}

TEST_F(GlyphFontTest, ShortFileLeavesTheRestBackground) {
  CGlyphFont font(8, 16, 256);
  // Twenty bytes cover the 16 rows of glyph 0 and rows 0 to 3 of glyph 1; row 4 is the first one
  // without data. A partial file still counts as loaded.
  ASSERT_EQ(Load(font, std::vector<unsigned char>(20, 0xFF)), 1);
  EXPECT_EQ(Row(font, 0, 15), std::vector<int>(8, 1));
  EXPECT_EQ(Row(font, 1, 3), std::vector<int>(8, 1));
  EXPECT_EQ(Row(font, 1, 4), std::vector<int>(8, 0));
  EXPECT_EQ(Row(font, 255, 15), std::vector<int>(8, 0));
}

TEST_F(GlyphFontTest, AllocateReplacesTheBitmapWithBackground) {
  CGlyphFont font(8, 16, 256);
  ASSERT_EQ(Load(font, std::vector<unsigned char>(4096, 0xFF)), 1);
  // 128 glyphs of 8 rows give 1024 pixel rows. The earlier load set every pixel, so any value
  // carried over would be seen.
  EXPECT_EQ(font.Allocate(8, 8, 128), 1);
  EXPECT_EQ(font.rowsPerGlyph, 8);
  EXPECT_EQ(font.pixelRows.size(), 1024u);
  EXPECT_TRUE(AllBackground(font));
}

TEST_F(GlyphFontTest, PixelRowsOutsideTheFontReadAsBackground) {
  CGlyphFont font(8, 16, 256);
  ASSERT_EQ(Load(font, std::vector<unsigned char>(4096, 0xFF)), 1);
  // Each index is tried just past its end and just before its start. Glyph 0, row 16 matters most:
  // computed as a flat index it would land on glyph 1, row 0, which holds ones here.
  for (auto [glyph, row] : std::vector<std::pair<int, int>>{{256, 0}, {-1, 0}, {0, 16}, {0, -1}}) {
    SCOPED_TRACE(testing::Message() << glyph << "/" << row);
    EXPECT_EQ(Row(font, glyph, row), std::vector<int>(8, 0));
  }
}

// Beside the program first, then the data folder an install puts the font in; a file
// there that yields nothing counts as missing.
TEST_F(GlyphFontTest, TheFontIsLookedForBesideTheProgramThenInItsDataFolder) {
  const std::filesystem::path bin = dir.Root() / "prefix" / "bin";
  const std::filesystem::path data = dir.Root() / "prefix" / "share" / "quorvel";
  const std::vector<std::string> paths = CGlyphFont::FileCandidates(bin.string());
  ASSERT_EQ(paths, (std::vector<std::string>{(bin / "font.fnt").string(), (data / "font.fnt").string()}));
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(data);

  // Each file marks its own glyph, so the glyphs tell which one was read.
  std::vector<unsigned char> besideFont(4096, 0), dataFont(4096, 0);
  // Bytes 16 and 32 are row 0 of glyph 1 and of glyph 2, the two rows compared at the end of each
  // case.
  besideFont[16 * 1] = 0xFF;
  dataFont[16 * 2] = 0xFF;
  using Bytes = std::optional<std::vector<unsigned char>>;  // none: no file at all
  struct Case {
    const char* name;
    Bytes beside, inData;
    int found;  // index into paths, -1 for none
  };
  const std::vector<Case> cases = {
      {"both", besideFont, dataFont, 0},
      {"only the data folder", std::nullopt, dataFont, 1},
      {"an empty file beside the program", std::vector<unsigned char>{}, dataFont, 1},
      {"only beside the program", besideFont, std::nullopt, 0},
      {"neither", std::nullopt, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed first so that none survives from the case before; removing a path
    // that does not exist is not an error.
    std::filesystem::remove(paths[0]);
    std::filesystem::remove(paths[1]);
    if (c.beside) dir.Write("prefix/bin/font.fnt", *c.beside);
    if (c.inData) dir.Write("prefix/share/quorvel/font.fnt", *c.inData);
    CGlyphFont font(8, 16, 256);
    EXPECT_EQ(font.LoadFromFirstOf(paths), c.found);
    // With found at -1 both rows must be blank, so a failed search leaves the new font untouched.
    EXPECT_EQ(Row(font, 1, 0), std::vector<int>(8, c.found == 0 ? 1 : 0));
    EXPECT_EQ(Row(font, 2, 0), std::vector<int>(8, c.found == 1 ? 1 : 0));
  }
}

TEST_F(GlyphFontTest, TheDataFolderIsFoundFromAnyProgramFolder) {
  EXPECT_EQ(CGlyphFont::FileCandidates("/opt/q/bin"),
            (std::vector<std::string>{"/opt/q/bin/font.fnt", "/opt/q/share/quorvel/font.fnt"}));
  // A trailing slash must not count as a further folder level, or the data folder would come out
  // below bin. An empty program folder gives no candidates at all.
  EXPECT_EQ(CGlyphFont::FileCandidates("/usr/local/bin/"),
            (std::vector<std::string>{"/usr/local/bin/font.fnt", "/usr/local/share/quorvel/font.fnt"}));
  EXPECT_TRUE(CGlyphFont::FileCandidates("").empty());
}

}  // namespace
