// Size and Crop to Content on a picture that is not shared: the cells stay from the
// top-left, new cells are blank, and each is one undo step that gives back the picture
// exactly. Shared with a server that cannot resize, nothing changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document_core.h"
#include "core/change_link.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

class CSizeHost : public CDocumentCore::Host, public CChangeLink {
 public:
  void SetModified() override { ++marks; }
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}
  void SendOwn(const std::vector<std::uint8_t>&) override { ++sends; }
  void RepaintCells(const CellRect&) override {}
  void RepaintAll() override { ++repaints; }

  int marks = 0, sends = 0, repaints = 0;
};

struct Point {
  int x, y;
};

// Every cell as text, row after row, so that a whole picture compares at once.
std::string Cells(const CCellGrid& grid) {
  std::string text = std::to_string(grid.width) + "x" + std::to_string(grid.height) + ":";
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) text += std::to_string(grid.GetCell(x, y)) + ",";
  return text;
}

class PictureSizeTest : public ::testing::Test {
 protected:
  PictureSizeTest() : core(&host) {}

  CCellGrid& Make(int width, int height, const std::vector<Point>& drawn, cell value = MakeCell(0x1E, 'X')) {
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), width, height), CDocumentCore::Origin::kOpened);
    CCellGrid& grid = *core.GetPicture()->grid;
    for (const Point& p : drawn) grid.SetCell(p.x, p.y, value + static_cast<cell>(p.x + 16 * p.y));
    return grid;
  }

  CSizeHost host;
  CDocumentCore core;
};

TEST_F(PictureSizeTest, SizeAndCropKeepTheTopLeftAsOneUndoStep) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<Point> drawn;
    bool crop;
    int toWidth, toHeight;  // for Size; what Crop must come to otherwise
    cell value = MakeCell(0x1E, 'X');
  };
  const cell blankOnColour = MakeCell(0x17, ' ');
  const std::vector<Case> cases = {
      {"size grows both ways", 4, 3, {{0, 0}, {3, 2}}, false, 6, 5},
      {"size cuts the right and the bottom", 4, 3, {{1, 1}, {3, 2}}, false, 2, 2},
      {"size keeps the height", 5, 2, {{4, 1}}, false, 9, 2},
      {"crop to a drawing in the corner", 8, 6, {{0, 0}, {2, 1}}, true, 3, 2},
      {"crop reaches the last mark in each direction", 8, 6, {{6, 0}, {1, 4}}, true, 7, 5},
      {"crop keeps a blank on a coloured background", 8, 6, {{4, 3}}, true, 5, 4, blankOnColour},
      {"crop of an empty picture leaves one cell", 8, 6, {}, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCellGrid& grid = Make(c.width, c.height, c.drawn, c.value);
    const std::string before = Cells(grid);
    const std::unique_ptr<CCellGrid> original = grid.CreateGrid(grid.width, grid.height);
    original->CopyFrom(grid);
    host.marks = host.repaints = 0;

    if (c.crop) {
      const CDocumentCore::Extent extent = core.ContentExtent();
      EXPECT_EQ(extent.width, c.toWidth);
      EXPECT_EQ(extent.height, c.toHeight);
      ASSERT_TRUE(core.ResizeKeeping(extent.width, extent.height));
    } else {
      ASSERT_TRUE(core.ResizeKeeping(c.toWidth, c.toHeight));
    }
    ASSERT_EQ(grid.width, c.toWidth);
    ASSERT_EQ(grid.height, c.toHeight);
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) {
        const bool kept = x < original->width && y < original->height;
        EXPECT_EQ(grid.GetCell(x, y), kept ? original->GetCell(x, y) : kBlankCell) << x << "," << y;
      }
    EXPECT_GT(host.marks, 0);
    EXPECT_GT(host.repaints, 0) << "the views take the new size";
    const std::string after = Cells(grid);

    core.Undo();
    EXPECT_EQ(Cells(grid), before);
    EXPECT_FALSE(core.CanUndo()) << "one step";
    core.Redo();
    EXPECT_EQ(Cells(grid), after);
  }
}

TEST_F(PictureSizeTest, ASizeNoPictureMayHaveOrAServerThatCannotResizeChangesNothing) {
  CCellGrid& grid = Make(4, 3, {{1, 1}});
  const std::string before = Cells(grid);
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 3}, {4, 0}, {-1, 5}, {65535, 65535}}) {
    EXPECT_FALSE(core.ResizeKeeping(w, h)) << w << "x" << h;
    EXPECT_EQ(Cells(grid), before);
  }
  // Shared through a server that speaks only the original records: every copy must
  // keep the size, so the picture stays as it is and nothing is sent.
  core.SetLink(&host);
  EXPECT_TRUE(core.IsShared());
  EXPECT_FALSE(core.ResizeKeeping(8, 8));
  EXPECT_EQ(Cells(grid), before);
  EXPECT_EQ(host.sends, 0);
  EXPECT_FALSE(core.CanUndo());
}

}  // namespace
