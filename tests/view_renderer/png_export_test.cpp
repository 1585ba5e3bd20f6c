// The PNG export: a well-formed image (signature, chunks and their CRCs, one IDAT stream)
// whose every pixel is the picture's, checked by decoding it with the tests' own reader,
// and by Qt's.

#include "view_renderer/png_export.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QImage>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "model/text_palette.h"
#include "support/png_decoder.h"
#include "support/temp_dir.h"
#include "support/read_whole_file.h"
#include "view_renderer/canvas_renderer.h"

namespace {

::testing::AssertionResult Decode(const std::vector<std::uint8_t>& png, DecodedPng& out) {
  const std::string error = DecodePng(png, out);
  if (error.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}

std::uint32_t PixelOf(const DecodedPng& d, int x, int y) { return d.PixelAt(x, y); }

// A picture of 2 x 1 cells with a font and colours of the test's own, so the expected
// image is known pixel by pixel without the font file.
class PngExportTest : public ::testing::Test {
 protected:
  PngExportTest() : picture(TheScreenMode(), 2, 1) {
    picture.font->Allocate(8, 16, 256);
    for (int r = 0; r < 16; ++r)
      for (int p = 0; p < 8; ++p) {
        picture.font->pixelRows[1 * 16 + r][p] = (r + p) % 2 == 0;  // glyph 1: a checkerboard
        picture.font->pixelRows[2 * 16 + r][p] = p < r / 2;         // glyph 2: a wedge
      }
    auto set = [&](int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
      picture.palette->entries[3 * index] = red;
      picture.palette->entries[3 * index + 1] = green;
      picture.palette->entries[3 * index + 2] = blue;
    };
    set(0x1, 0x00, 0x00, 0xAA);  // blue
    set(0xE, 0xFF, 0xFF, 0x55);  // yellow
    set(0xC, 0xFF, 0x55, 0x55);  // bright red
    set(0x3, 0x00, 0xAA, 0xAA);  // cyan
    picture.grid->SetCell(0, 0, MakeCell(0x1E, 1));  // yellow on blue
    picture.grid->SetCell(1, 0, MakeCell(0xC3, 2));  // cyan on bright red (iCE)
  }
  CPicture picture;
};

TEST_F(PngExportTest, ATwoByOnePictureIsItsPixelsExactly) {
  const std::vector<std::uint8_t> png = CPngExport::Encode(picture);
  DecodedPng d;
  ASSERT_TRUE(Decode(png, d));
  EXPECT_EQ(d.chunks.front(), "IHDR");
  EXPECT_EQ(d.chunks.back(), "IEND");
  ASSERT_EQ(d.width, 16);
  ASSERT_EQ(d.height, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint32_t expected;
      if (x < 8) expected = (x + y) % 2 == 0 ? 0xFFFF55 : 0x0000AA;
      else expected = (x - 8) < y / 2 ? 0x00AAAA : 0xFF5555;
      ASSERT_EQ(PixelOf(d, x, y), expected) << "at " << x << "," << y;
    }

  // Qt reads the same image.
  QImage image;
  ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_EQ(image.size(), QSize(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, PixelOf(d, x, y)) << x << "," << y;
}

// The image is the picture as its display options show it, unzoomed and with blinking
// characters shown: 9-pixel, taller cells, bit 7 a dark background.
TEST_F(PngExportTest, TheImageFollowsThePicturesDisplayOptions) {
  picture.iceColours = false;
  picture.ninePixelColumns = true;
  picture.legacyAspect = true;
  DecodedPng d;
  ASSERT_TRUE(Decode(CPngExport::Encode(picture), d));
  ASSERT_EQ(d.width, 2 * 9);
  ASSERT_EQ(d.height, 22);
  EXPECT_EQ(CPngExport::ImageArea(picture), (PixelRect{0, 0, 18, 22}));
  const RenderStyle style = RenderStyle::Of(picture);
  const CRenderBuffer want = CCanvasRenderer::Render(*picture.grid, *picture.font, *picture.palette, style,
                                                     CCanvasRenderer::PictureArea(*picture.grid, *picture.font, style));
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) ASSERT_EQ(PixelOf(d, x, y), want.PixelAt(x, y)) << "at " << x << "," << y;
  // Cell 1's background, bright red in iCE colours, is its dark half in blink mode; the
  // 9th column of a letter is blank.
  EXPECT_EQ(PixelOf(d, 9 + 7, 0), picture.palette->GetPixelValue(4));
  EXPECT_EQ(PixelOf(d, 8, 0), 0x0000AAu);
}

// A picture taller than one band: drawn in pieces, it is still the renderer's image
// of the whole, in one stream.
TEST(PngExportBandsTest, ALargePictureIsDrawnInBandsThatJoinExactly) {
  CPicture picture(TheScreenMode(), 1000, 23);  // 8000 pixels wide: 10 rows of cells a band
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 256; ++g)
      for (int p = 0; p < 8; ++p) picture.font->pixelRows[g * 16 + r][p] = (g * 7 + r * 3 + p * 5) % 4 == 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 1000; ++x) picture.grid->SetCell(x, y, MakeCell((x * 3 + y * 5 + 1) & 0xFF, (x + 7 * y) & 0xFF));
  const std::vector<std::uint8_t> png = CPngExport::Encode(picture);
  DecodedPng d;
  ASSERT_TRUE(Decode(png, d));
  ASSERT_EQ(d.width, 8000);
  ASSERT_EQ(d.height, 23 * 16);
  const CRenderBuffer whole = CCanvasRenderer::Render(*picture.grid, *picture.font, *picture.palette, RenderStyle{},
                                                      CCanvasRenderer::PictureArea(*picture.grid, *picture.font, RenderStyle{}));
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) ASSERT_EQ(PixelOf(d, x, y), whole.PixelAt(x, y)) << "at " << x << "," << y;
}

TEST(PngExportFileTest, WriteFileWritesTheImageOrSaysWhyNot) {
  CPicture picture(TheScreenMode(), 3, 2);
  const std::string path = ::testing::TempDir() + "png_export_test.png";
  std::string error;
  ASSERT_TRUE(CPngExport::WriteFile(picture, path, error)) << error;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(path), "PNG"));
  EXPECT_EQ(image.size(), QSize(24, 32));
  std::remove(path.c_str());

  EXPECT_FALSE(CPngExport::WriteFile(picture, "/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

std::vector<std::string> NamesIn(const CTempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Root())) names.push_back(entry.path().filename());
  return names;
}

// An export that fails half-way leaves the previous image as it was and nothing beside
// it; a FIFO in the image's place is refused at once instead of waiting for a reader.
TEST(PngExportFileTest, AFailedExportKeepsThePreviousImage) {
  CTempDir dir;
  const std::string path = dir.Write("old.png", {'O', 'L', 'D'});
  CPicture picture(TheScreenMode(), 400, 400);  // noisy cells: far more than the limit below
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) picture.grid->SetCell(x, y, MakeCell((x * 7 + y) & 0xFF, (x * 31) ^ y));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 10000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = CPngExport::WriteFile(picture, path, error);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(path), "OLD");
  EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"old.png"});

  const std::string fifo = dir.Path("fifo.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(CPngExport::WriteFile(picture, fifo, error));
  EXPECT_EQ(error, fifo + " is not a regular file, so it cannot hold a picture.");
}

}  // namespace
