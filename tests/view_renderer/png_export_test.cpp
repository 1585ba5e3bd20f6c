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
#include <memory>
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
  CPicture picture(TheScreenMode(), 1000, 23);  // 8000 pixels wide: a row of cells a band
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

// The pixels of grid as the renderer draws them, as the reader gives a canvas.
std::vector<std::uint32_t> Rendered(const CCellGrid& grid, const CPicture& picture, const RenderStyle& style) {
  const PixelRect area = CCanvasRenderer::PictureArea(grid, *picture.font, style);
  const CRenderBuffer pixels = CCanvasRenderer::Render(grid, *picture.font, *picture.palette, style, area);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < area.Height(); ++y)
    for (int x = 0; x < area.Width(); ++x) out.push_back(0xFF000000u | pixels.PixelAt(x, y));
  return out;
}

// A still image's palette holds the colours its cells show (as bit 7 is read), each once,
// in the fewest bits that hold them.
TEST_F(PngExportTest, AStillImageIsIndexedWithTheColoursItsCellsShow) {
  picture.palette->SetDefaultColours();
  picture.palette->entries[3 * 9] = 0;  // colour 9 the same black as colour 0
  picture.palette->entries[3 * 9 + 1] = 0;
  picture.palette->entries[3 * 9 + 2] = 0;
  struct Case {
    cell first, second;
    bool iceColours;
    std::size_t entries;
    int bitDepth;
  };
  const Case cases[] = {
      {MakeCell(0x77, 1), MakeCell(0x77, 2), true, 1, 1},   // one colour
      {MakeCell(0x07, 1), MakeCell(0x70, 2), true, 2, 1},
      {MakeCell(0x09, 1), MakeCell(0x90, 2), true, 1, 1},   // two entries of one colour
      {MakeCell(0x1E, 1), MakeCell(0xC3, 2), true, 4, 2},
      {MakeCell(0x1E, 1), MakeCell(0xC3, 2), false, 4, 2},  // bit 7 blinks: 0x4 behind
      {MakeCell(0x8F, 1), MakeCell(0x0F, 2), false, 2, 1},  // ... and 0x0 here
      {MakeCell(0x8F, 1), MakeCell(0x0F, 2), true, 3, 2},
      {MakeCell(0x12, 1), MakeCell(0xCD, 2), true, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " " << c.second << " " << c.iceColours);
    picture.grid->SetCell(0, 0, c.first);
    picture.grid->SetCell(1, 0, c.second);
    picture.iceColours = c.iceColours;
    DecodedPng d;
    ASSERT_TRUE(Decode(CPngExport::Encode(picture), d));
    EXPECT_EQ(d.colourType, 3);
    EXPECT_EQ(d.palette.size(), c.entries);
    EXPECT_EQ(d.bitDepth, c.bitDepth);
    EXPECT_EQ(d.frames.front().canvas, Rendered(*picture.grid, picture, RenderStyle::Of(picture)));
  }
  // Every colour at once: 4 bits.
  CPicture all(TheScreenMode(), 16, 1);
  for (int x = 0; x < 16; ++x) all.grid->SetCell(x, 0, MakeCell(x << 4 | (15 - x), 0));
  DecodedPng d;
  ASSERT_TRUE(Decode(CPngExport::Encode(all), d));
  EXPECT_EQ(d.palette.size(), 16u);
  EXPECT_EQ(d.bitDepth, 4);
}

// An animation of frames of every kind of change, in each display style: each frame,
// drawn over those before as a viewer draws it, shows exactly the renderer's image of
// its grid; it covers the cells that changed and leaves the others in it transparent.
TEST(PngExportAnimationTest, EachFrameDrawnOverTheOnesBeforeIsItsGridsImage) {
  CPicture picture(TheScreenMode(), 8, 5);
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 256; ++g)
      for (int p = 0; p < 8; ++p) picture.font->pixelRows[g * 16 + r][p] = (g * 5 + r * 3 + p * 7) % 3 == 0;
  std::vector<std::unique_ptr<CCellGrid>> grids;
  std::vector<int> changedCells;  // of each frame after the first
  std::vector<PixelRect> changedRects;  // the rectangle of cells each frame covers
  auto next = [&](std::initializer_list<std::pair<int, int>> cells, cell value, PixelRect rect) {
    grids.push_back(grids.back()->CreateGrid(8, 5));
    grids.back()->CopyFrom(*grids[grids.size() - 2]);
    for (const auto& [x, y] : cells) grids.back()->SetCell(x, y, value);
    changedCells.push_back(static_cast<int>(cells.size()));
    changedRects.push_back(rect);
  };
  grids.push_back(picture.grid->CreateGrid(8, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) grids.back()->SetCell(x, y, MakeCell(0x17 + x, 'a' + x + y));
  next({{1, 1}, {3, 1}, {6, 3}}, MakeCell(0x4E, 'x'), {1, 1, 7, 4});  // scattered: much transparent
  next({}, 0, {0, 0, 1, 1});                                  // nothing: one transparent cell
  next({{2, 0}, {3, 0}, {4, 0}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}}, MakeCell(0xF0, 'y'), {2, 0, 5, 3});
  next({{7, 4}}, MakeCell(0x8C, 'z'), {7, 4, 8, 5});          // the last cell
  {
    // Every cell, in colours no frame before showed.
    grids.push_back(grids.back()->CreateGrid(8, 5));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 8; ++x) grids.back()->SetCell(x, y, MakeCell((x + 8 * y) * 37 & 0xFF, 'A' + x + y));
    changedCells.push_back(40);
    changedRects.push_back({0, 0, 8, 5});
  }
  const RenderStyle styles[] = {RenderStyle{}, RenderStyle{1, false, true, true, true}};
  for (const RenderStyle& style : styles) {
    SCOPED_TRACE(style.ninePixelColumns);
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(CPngExport::WriteAnimated(
        grids.size(),
        [&](std::size_t i, std::uint32_t& delayMs) -> const CCellGrid* {
          delayMs = static_cast<std::uint32_t>(100 * (i + 1));
          return grids[i].get();
        },
        *picture.font, *picture.palette, style,
        [&png](const std::uint8_t* bytes, std::size_t count) {
          png.insert(png.end(), bytes, bytes + count);
          return true;
        },
        error))
        << error;
    DecodedPng d;
    ASSERT_TRUE(Decode(png, d));
    ASSERT_EQ(d.frames.size(), grids.size());
    EXPECT_EQ(d.colourType, 3);
    const int cw = style.CellWidth(*picture.font), ch = style.CellHeight(*picture.font);
    for (std::size_t i = 0; i < grids.size(); ++i) {
      SCOPED_TRACE(i);
      const DecodedPng::Frame& f = d.frames[i];
      EXPECT_EQ(f.delayMs, 100 * (i + 1));
      EXPECT_EQ(f.canvas, Rendered(*grids[i], picture, style));
      if (i == 0) continue;
      const PixelRect& r = changedRects[i - 1];
      EXPECT_TRUE(f.over);
      EXPECT_EQ((PixelRect{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.x + f.width),
                           static_cast<int>(f.y + f.height)}),
                (PixelRect{r.left * cw, r.top * ch, r.right * cw, r.bottom * ch}));
      EXPECT_EQ(f.transparentPixels,
                static_cast<std::size_t>((r.Width() * r.Height() - changedCells[i - 1]) * cw * ch));
    }
    // A viewer without animation shows the first frame.
    QImage image;
    ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    const std::vector<std::uint32_t> first = Rendered(*grids[0], picture, style);
    ASSERT_EQ(image.width(), 8 * cw);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, y), first[static_cast<std::size_t>(y * image.width() + x)]) << x << "," << y;
  }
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
