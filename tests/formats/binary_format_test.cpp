#include "formats/binary_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/file.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"
#include "support/scripted_width_prompt.h"
#include "support/temp_dir.h"

namespace {

// Read before any test changes it: the width a run starts with.
const std::int32_t kLastWidthAtStart = CBinaryFormat::lastBinaryWidth;

// The document's list: owned pointers, deleted here.
struct PictureList {
  ~PictureList() {
    for (CPicture* p : pictures) delete p;
  }
  std::vector<CPicture*> pictures;
};

// The file cell k as the test files hold it; few of these equal the blank cell.
std::uint8_t CharOf(int k) { return static_cast<std::uint8_t>(k * 7 + 3); }
std::uint8_t AttrOf(int k) { return static_cast<std::uint8_t>((k >> 5) ^ 0xA5); }

std::vector<std::uint8_t> FileOfCells(int cells, int extraBytes = 0) {
  std::vector<std::uint8_t> bytes;
  for (int k = 0; k < cells; ++k) {
    bytes.push_back(CharOf(k));
    bytes.push_back(AttrOf(k));
  }
  for (int i = 0; i < extraBytes; ++i) bytes.push_back(0xEE);
  return bytes;
}

class BinaryFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { CBinaryFormat::lastBinaryWidth = kLastWidthAtStart; }
  void TearDown() override { CBinaryFormat::lastBinaryWidth = kLastWidthAtStart; }

  CScreenMode mode;  // a fresh one: asks on every load
};

struct LoadCase {
  const char* name;
  int cells;
  int extraBytes;
  int width;
};

class BinaryLoad : public BinaryFormatTest, public ::testing::WithParamInterface<LoadCase> {};

// Opening as a new document: file cell k lands at (k mod W, k div W) of a fresh 80 x 200
// grid when that is inside the grid; every other cell stays blank.
TEST_P(BinaryLoad, FillsAFreshGridRowByRow) {
  const LoadCase& c = GetParam();
  CMemoryFile file(FileOfCells(c.cells, c.extraBytes));
  mode.binaryWidth = c.width;
  PictureList list;
  CBinaryFormat format;
  EXPECT_EQ(format.Load(file, list.pictures, mode), 1);
  ASSERT_EQ(list.pictures.size(), 1u);
  const CCellGrid& grid = *list.pictures[0]->grid;
  ASSERT_EQ(grid.width, 80);
  ASSERT_EQ(grid.height, 200);

  std::vector<cell> expected(80 * 200, kBlankCell);
  for (int k = 0; k < c.cells; ++k) {
    const int x = k % c.width;
    const int y = k / c.width;
    if (x < 80 && y < 200) expected[y * 80 + x] = MakeCell(AttrOf(k), CharOf(k));
  }
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(grid.GetCell(x, y), expected[y * 80 + x]) << "cell " << x << "," << y;
  // Loading stops with the grid's last row instead of reading the rest of the file.
  EXPECT_LE(file.bytesRead, 32000u + 4096u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryLoad,
    ::testing::Values(LoadCase{"Rows0To24From4000Bytes", 2000, 0, 80},
                      LoadCase{"Width160DropsColumns80To159", 160 * 10, 0, 160},
                      LoadCase{"Width40LeavesColumns40To79Blank", 40 * 30, 0, 40},
                      LoadCase{"MoreThan200RowsStopAfterRow199", 80 * 300, 0, 80},
                      LoadCase{"Width1PutsACellPerRow", 300, 0, 1},
                      LoadCase{"LoneLastByteStoresNothing", 5, 1, 80},
                      LoadCase{"EmptyFileChangesNothing", 0, 0, 80},
                      LoadCase{"EmptyFileWithOneByteChangesNothing", 0, 1, 80}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BinaryFormatTest, LoadsOverAnOpenPictureWithoutResizingOrClearing) {
  PictureList list;
  list.pictures.push_back(new CPicture(mode, 10, 3));
  CPicture* picture = list.pictures[0];
  picture->grid->Fill(0x1E, 'Z');
  CMemoryFile file(FileOfCells(8));
  mode.binaryWidth = 4;
  CBinaryFormat format;
  EXPECT_EQ(format.Load(file, list.pictures, mode), 1);
  ASSERT_EQ(list.pictures.size(), 1u);
  EXPECT_EQ(list.pictures[0], picture);
  EXPECT_EQ(picture->grid->width, 10);
  EXPECT_EQ(picture->grid->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) {
      const int k = y * 4 + x;
      const cell want = (x < 4 && y < 2) ? MakeCell(AttrOf(k), CharOf(k)) : MakeCell(0x1E, 'Z');
      EXPECT_EQ(picture->grid->GetCell(x, y), want) << x << "," << y;
    }
}

TEST_F(BinaryFormatTest, ReadErrorKeepsTheCellsReadSoFar) {
  CMemoryFile file(FileOfCells(80 * 60));
  file.failReadAt = 2;  // after the first 4096 bytes, 2048 cells
  mode.binaryWidth = 80;
  PictureList list;
  CBinaryFormat format;
  EXPECT_EQ(format.Load(file, list.pictures, mode), 1);
  const CCellGrid& grid = *list.pictures[0]->grid;
  EXPECT_EQ(grid.GetCell(2047 % 80, 2047 / 80), MakeCell(AttrOf(2047), CharOf(2047)));
  EXPECT_EQ(grid.GetCell(2048 % 80, 2048 / 80), kBlankCell);
}

// Which width a load asks about, and what it leaves behind.
TEST_F(BinaryFormatTest, OkWithTheBoxStopsAskingForTheRun) {
  CScriptedWidthPrompt prompt;
  prompt.answers = {{true, 132, true}};
  CBinaryFormat format(&prompt);
  for (int load = 0; load < 2; ++load) {
    CMemoryFile file(FileOfCells(132 * 2));
    PictureList list;
    format.Load(file, list.pictures, mode);
    EXPECT_EQ(list.pictures[0]->grid->GetCell(0, 1), MakeCell(AttrOf(132), CharOf(132)));
  }
  EXPECT_EQ(prompt.asked, std::vector<int>{kLastWidthAtStart});
  EXPECT_EQ(mode.binaryWidth, 132);
  EXPECT_EQ(CBinaryFormat::lastBinaryWidth, 132);
}

TEST_F(BinaryFormatTest, OkWithoutTheBoxAsksAgainPrefilled) {
  CScriptedWidthPrompt prompt;
  prompt.answers = {{true, 132, false}, {true, 40, false}};
  CBinaryFormat format(&prompt);
  for (int load = 0; load < 2; ++load) {
    CMemoryFile file(FileOfCells(10));
    PictureList list;
    format.Load(file, list.pictures, mode);
  }
  EXPECT_EQ(prompt.asked, (std::vector<int>{80, 132}));
  EXPECT_EQ(mode.binaryWidth, -1);
  EXPECT_EQ(CBinaryFormat::lastBinaryWidth, 40);
}

TEST_F(BinaryFormatTest, CancelOnTheFirstLoadStillLoadsWithWidth80) {
  ASSERT_EQ(kLastWidthAtStart, 80);
  CScriptedWidthPrompt prompt;
  prompt.answers = {{false, 132, true}};  // what was typed before Cancel counts for nothing
  for (CWidthPrompt* p : {static_cast<CWidthPrompt*>(&prompt), static_cast<CWidthPrompt*>(nullptr)}) {
    CMemoryFile file(FileOfCells(81));
    PictureList list;
    CBinaryFormat format(p);
    EXPECT_EQ(format.Load(file, list.pictures, mode), 1);
    EXPECT_EQ(list.pictures[0]->grid->GetCell(0, 1), MakeCell(AttrOf(80), CharOf(80)));
    EXPECT_EQ(mode.binaryWidth, -1);
    EXPECT_EQ(CBinaryFormat::lastBinaryWidth, 80);
  }
  EXPECT_EQ(prompt.asked, std::vector<int>{80});
}

TEST_F(BinaryFormatTest, PresetWidthIsTakenWithoutAsking) {
  CScriptedWidthPrompt prompt;
  mode.binaryWidth = 100;
  CMemoryFile file(FileOfCells(4));
  PictureList list;
  CBinaryFormat(&prompt).Load(file, list.pictures, mode);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(CBinaryFormat::lastBinaryWidth, 100);
}

TEST_F(BinaryFormatTest, SavesEveryCellCharacterFirst) {
  PictureList list;
  list.pictures.push_back(new CPicture(mode, 0, 0));
  list.pictures[0]->grid->SetCell(0, 0, MakeCell(0x1F, 'A'));
  list.pictures[0]->grid->SetCell(79, 199, MakeCell(0x4E, 0xDB));
  CMemoryFile file;
  EXPECT_EQ(CBinaryFormat().Save(file, list.pictures, mode), 1);
  ASSERT_EQ(file.data.size(), 32000u);
  EXPECT_EQ(file.data[0], 'A');
  EXPECT_EQ(file.data[1], 0x1F);
  for (std::size_t i = 2; i < 31998; i += 2) {
    ASSERT_EQ(file.data[i], 32) << i;  // a blank cell is 32, 7
    ASSERT_EQ(file.data[i + 1], 7) << i;
  }
  EXPECT_EQ(file.data[31998], 0xDB);
  EXPECT_EQ(file.data[31999], 0x4E);
}

TEST_F(BinaryFormatTest, SaveFailures) {
  PictureList none;
  CMemoryFile untouched;
  EXPECT_EQ(CBinaryFormat().Save(untouched, none.pictures, mode), 0);
  EXPECT_EQ(untouched.writeCalls, 0);

  PictureList list;
  list.pictures.push_back(new CPicture(mode, 0, 0));
  CMemoryFile failsFirst;  // 32000 bytes: seven full buffers, then the last 3328
  failsFirst.failWriteAt = 1;
  EXPECT_EQ(CBinaryFormat().Save(failsFirst, list.pictures, mode), 0);
  EXPECT_EQ(failsFirst.writeCalls, 1);

  CMemoryFile failsLast;
  failsLast.failWriteAt = 8;
  EXPECT_THROW(CBinaryFormat().Save(failsLast, list.pictures, mode), CFileException);
  EXPECT_EQ(failsLast.data.size(), 7u * 4096u);
}

// A tiny file and the cells it must give; saving those cells gives the file back.
TEST_F(BinaryFormatTest, GoldenTinyPicture) {
  const std::string data = QUORVEL_TEST_DATA;
  std::ifstream cellsText(data + "/tiny_4x2_cells.txt");
  ASSERT_TRUE(cellsText) << "missing golden cells";
  std::vector<cell> expected;
  for (std::string line; std::getline(cellsText, line);) {
    if (line.empty() || line[0] == '#') continue;
    unsigned ch = 0, attr = 0;
    std::istringstream(line) >> std::hex >> ch >> attr;
    expected.push_back(MakeCell(static_cast<int>(attr), static_cast<int>(ch)));
  }
  ASSERT_EQ(expected.size(), 8u);

  CFile in;
  ASSERT_EQ(in.Open(data + "/tiny_4x2.bin", CFile::modeRead), 1);
  mode.binaryWidth = 4;
  PictureList list;
  list.pictures.push_back(new CPicture(mode, 4, 2));
  CBinaryFormat format;
  format.Load(in, list.pictures, mode);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(list.pictures[0]->grid->GetCell(k % 4, k / 4), expected[k]) << "cell " << k;

  CTempDir dir;
  {
    CFile out;
    ASSERT_EQ(out.Open(dir.Path("copy.bin"), CFile::modeWrite | CFile::modeCreate), 1);
    EXPECT_EQ(format.Save(out, list.pictures, mode), 1);
    out.Close();
  }
  auto slurp = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(slurp(dir.Path("copy.bin")), slurp(data + "/tiny_4x2.bin"));
}

// A grid that stores its cells as the plain one does but is not a plain CRowCellGrid, so
// the format reaches it through its virtual calls, a cell at a time; it counts them.
class CountingGrid : public CRowCellGrid {
 public:
  using CRowCellGrid::CRowCellGrid;
  void SetCell(int x, int y, cell value) override {
    ++setCalls;
    CRowCellGrid::SetCell(x, y, value);
  }
  int setCalls = 0;
};

// Row-at-a-time loading against the cell-at-a-time rule, over random files (odd lengths
// too), row lengths (below 1 as well) and grids narrower and wider than the file rows;
// into the plain grid (row bytes moved directly) and into a subclass (cell by cell).
TEST_F(BinaryFormatTest, LoadingRowsMatchesLoadingCellByCell) {
  std::mt19937 random(5);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 120; ++round) {
    const bool plain = round % 2 == 0;
    const int cells = pick(0, 3000), extra = pick(0, 1);
    int rowLength = pick(-2, 120);
    if (rowLength == -1) rowLength = -2;  // -1 would ask instead
    if (round % 10 == 1) rowLength = pick(2500, 9000);  // rows longer than a stream buffer
    const int width = round % 10 == 1 ? pick(2000, 5000) : pick(0, 90);
    const int height = pick(0, 40);
    SCOPED_TRACE(::testing::Message() << cells << " cells, row " << rowLength << ", grid " << width
                                      << "x" << height << (plain ? " plain" : " subclass"));
    const std::vector<std::uint8_t> bytes = FileOfCells(cells, extra);
    CRowCellGrid expected(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) expected.SetCell(x, y, static_cast<cell>(x * 31 + y * 977));
    PictureList list;
    list.pictures.push_back(new CPicture(mode, width, height));
    if (!plain) list.pictures[0]->grid = std::make_unique<CountingGrid>(width, height);
    CCellGrid& grid = *list.pictures[0]->grid;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) grid.SetCell(x, y, expected.GetCell(x, y));
    if (!plain) static_cast<CountingGrid&>(grid).setCalls = 0;
    // The rule: pairs in order, x wrapping at the row length, stopping after the last row.
    int x = 0, y = 0, stores = 0;
    for (std::size_t i = 0; i + 1 < bytes.size() && y < height; i += 2) {
      if (x < width) {
        expected.SetCell(x, y, MakeCell(bytes[i + 1], bytes[i]));
        ++stores;
      }
      if (++x >= rowLength) {
        x = 0;
        ++y;
      }
    }
    CMemoryFile file(bytes);
    mode.binaryWidth = rowLength;
    CBinaryFormat format;
    ASSERT_EQ(format.Load(file, list.pictures, mode), 1);
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c) ASSERT_EQ(grid.GetCell(c, r), expected.GetCell(c, r)) << c << "," << r;
    if (!plain) {
      EXPECT_EQ(static_cast<CountingGrid&>(grid).setCalls, stores);
    }
  }
}

// Row-at-a-time saving against the cell-at-a-time rule (character, then attribute, row
// after row), from random grids of the plain kind and of a subclass, and the file
// written in one write per 4096-byte buffer.
TEST_F(BinaryFormatTest, SavingRowsMatchesSavingCellByCell) {
  std::mt19937 random(11);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 60; ++round) {
    const bool plain = round % 2 == 0;
    const int width = round % 6 == 1 ? pick(2000, 5000) : pick(0, 130);
    const int height = pick(0, 30);
    SCOPED_TRACE(::testing::Message() << width << "x" << height << (plain ? " plain" : " subclass"));
    PictureList list;
    list.pictures.push_back(new CPicture(mode, width, height));
    if (!plain) list.pictures[0]->grid = std::make_unique<CountingGrid>(width, height);
    CCellGrid& grid = *list.pictures[0]->grid;
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto value = static_cast<cell>(random());
        grid.SetCell(x, y, value);
        expected.push_back(static_cast<std::uint8_t>(CellCharacter(value)));
        expected.push_back(static_cast<std::uint8_t>(CellAttribute(value)));
      }
    }
    CMemoryFile file;
    CBinaryFormat format;
    ASSERT_EQ(format.Save(file, list.pictures, mode), 1);
    EXPECT_EQ(file.data, expected);
    EXPECT_EQ(file.writeCalls, static_cast<int>((expected.size() + 4095) / 4096));
  }
}

}  // namespace
