// A new picture: its grid size, its palette, and its font from beside the executable.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "grid_text.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "support/temp_dir.h"
#include "support/read_whole_file.h"

namespace {

// The font file the build puts beside this test binary.
std::vector<unsigned char> FontBesideTheBinary() {
  // The link names the running binary itself, so the result does not depend on the current
  // directory.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  return ReadWholeFile<std::vector<unsigned char>>(exe.parent_path() / "font.fnt");
}

void ExpectGlyphsFrom(const CGlyphFont& font, const std::vector<unsigned char>& bytes) {
  // The size is checked first because the loop indexes all 4096 bytes: 256 glyphs of 16 rows, one
  // byte to a row.
  ASSERT_EQ(bytes.size(), 4096u);
  for (int i = 0; i < 4096; ++i) {
    // Byte 20, for example, is row 4 of glyph 1.
    const std::int32_t* row = font.GetPixelRow(i / 16, i % 16);
    // The highest bit is the leftmost pixel, so a byte of 0x80 sets only row[0].
    for (int j = 0; j < 8; ++j) ASSERT_EQ(row[j], (bytes[i] >> (7 - j)) & 1) << i << "/" << j;
  }
}

// The loops assume a font of 256 glyphs, 8 by 16 pixels; a smaller one would be read out of
// bounds.
bool FontIsEmpty(const CGlyphFont& font) {
  for (int g = 0; g < 256; ++g) {
    for (int r = 0; r < 16; ++r) {
      for (int j = 0; j < 8; ++j) {
        if (font.GetPixelRow(g, r)[j] != 0) return false;
      }
    }
  }
  return true;
}

// Runs the rest of a scope from another current directory.
class WorkingDirectory {
 public:
  // The old directory is saved in the initialiser, before the body switches away from it.
  explicit WorkingDirectory(const std::filesystem::path& dir)
      : m_saved(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingDirectory() { std::filesystem::current_path(m_saved); }

 private:
  std::filesystem::path m_saved;
};

TEST(PictureTest, NewPictureHasDefaultSizeBlankCellsDefaultColoursAndTheFont) {
  // Asking for 0 by 0 selects the default size of the screen mode.
  CPicture picture(TheScreenMode(), 0, 0);
  ASSERT_NE(dynamic_cast<CRowCellGrid*>(picture.grid.get()), nullptr);
  EXPECT_EQ(picture.grid->width, 80);
  EXPECT_EQ(picture.grid->height, 200);
  EXPECT_EQ(picture.grid->currentAttribute, 7);
  EXPECT_TRUE(AllBlank(*picture.grid));

  CTextPalette defaults(16);
  defaults.SetDefaultColours();
  ASSERT_NE(picture.palette, nullptr);
  EXPECT_EQ(picture.palette->count, 16);
  EXPECT_EQ(picture.palette->entries, defaults.entries);

  ASSERT_NE(picture.font, nullptr);
  EXPECT_EQ(picture.font->glyphWidth, 8);
  EXPECT_EQ(picture.font->glyphHeight, 16);
  ExpectGlyphsFrom(*picture.font, FontBesideTheBinary());
}

TEST(PictureTest, FontIsFoundBesideTheExecutableNotInTheCurrentDirectory) {
  CTempDir elsewhere;
  // A decoy in the current directory that must not be read.
  elsewhere.Write("font.fnt", std::vector<unsigned char>(4096, 0xFF));
  std::unique_ptr<CPicture> picture;
  {
    // The guard lives only while the picture is built. It is destroyed before the temporary
    // folder, so the process is never left in a deleted directory.
    WorkingDirectory cd(elsewhere.Root());
    picture = std::make_unique<CPicture>(TheScreenMode(), 0, 0);
  }
  ExpectGlyphsFrom(*picture->font, FontBesideTheBinary());
}

TEST(PictureTest, ExplicitSizeIsUsedAsSoonAsEitherPartIsNonZero) {
  // A local mode keeps the changed defaults out of the shared instance that other tests read.
  CScreenMode mode;
  mode.defaultColumns = 10;
  mode.defaultRows = 3;
  const std::vector<std::array<int, 4>> cases = {
      // width, height asked; width, height got
      {0, 0, 10, 3},
      {40, 0, 40, 0},
      {0, 7, 0, 7},
      {25, 80, 25, 80},
  };
  // The defaults replace the pair only when both parts are zero: 40 by 0 stays 40 by 0 and does
  // not become 40 by 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c[0] << " x " << c[1]);
    CPicture picture(mode, c[0], c[1]);
    EXPECT_EQ(picture.grid->width, c[2]);
    EXPECT_EQ(picture.grid->height, c[3]);
  }
}

TEST(PictureTest, FontThatCannotBeReadLeavesEmptyGlyphsSilently) {
  CTempDir dir;
  const std::vector<std::string> paths = {
      (dir.Root() / "missing.fnt").string(),
      dir.Root().string(),  // a directory opens on some systems, then fails to read
      dir.Write("empty.fnt", {}),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    CGlyphFont font(8, 16, 256);
    // Each path fails in its own way, yet all return 0 and leave the new font's pixels at zero.
    EXPECT_EQ(CPicture::LoadFont(font, path), 0);
    EXPECT_TRUE(FontIsEmpty(font));
  }
}

TEST(PictureTest, FontFilePathNamesFontFntBesideTheExecutable) {
  const std::filesystem::path path = CPicture::FontFilePath();
  EXPECT_TRUE(path.is_absolute());
  EXPECT_EQ(path.filename(), "font.fnt");
  EXPECT_EQ(path.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(ScreenModeTest, ProcessWideInstanceStartsWithTheStartValues) {
  const CScreenMode& mode = TheScreenMode();
  // Both calls must yield the same object, so a change made through one is seen through the other.
  // The values below therefore hold only while no earlier test in this process has altered it.
  EXPECT_EQ(&mode, &TheScreenMode());
  EXPECT_EQ(mode.defaultColumns, 80);
  EXPECT_EQ(mode.defaultRows, 200);
  EXPECT_EQ(mode.binaryWidth, -1);
  const std::vector<int> rest = {mode.reserved3, mode.reserved4, mode.reserved5, mode.reserved6,
                                 mode.reserved7, mode.reserved8, mode.reserved9, mode.reserved11};
  EXPECT_EQ(rest, (std::vector<int>{8, 16, 2, 4, 8, 16, 80, 0}));
}

}  // namespace
