#include "formats/binary_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/file.h"
#include "formats/sauce_record.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "support/counting_grid.h"
#include "support/memory_file.h"
#include "support/read_whole_file.h"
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
  int rows;  // the height the picture must take
  bool sauce = false;  // a record after the data says the width (even widths only)
};

class BinaryLoad : public BinaryFormatTest, public ::testing::WithParamInterface<LoadCase> {};

// The picture takes the file's size: W columns and as many rows as the file holds (a
// last partial row counts, an empty file gives one blank row); file cell k lands at
// (k mod W, k div W) and nothing is dropped. The same from memory and from a file on
// disk, whose data come in large reads that need not end on a row or on a pair.
TEST_P(BinaryLoad, TakesTheFilesSizeRowByRow) {
  const LoadCase& c = GetParam();
  std::vector<std::uint8_t> bytes = FileOfCells(c.cells, c.extraBytes);
  if (c.sauce) {
    CSauceRecord record;
    record.present = true;
    record.dataType = CSauceRecord::kBinaryText;
    record.fileType = static_cast<std::uint8_t>(c.width / 2);
    const std::vector<std::uint8_t> encoded = record.Encode();
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  CTempDir dir;
  const std::string path = dir.Write("cells.bin", bytes);
  for (const bool onDisk : {false, true}) {
    SCOPED_TRACE(onDisk ? "file on disk" : "file in memory");
    CMemoryFile inMemory(bytes);
    CFile disk;
    if (onDisk) {
      ASSERT_EQ(disk.Open(path, CFile::modeRead), 1);
    }
    CFile& file = onDisk ? disk : inMemory;
    mode.binaryWidth = c.sauce ? 40 : c.width;  // a record's width comes first
    PictureList list;
    CBinaryFormat format;
    EXPECT_EQ(format.Load(file, list.pictures, mode), 1);
    ASSERT_EQ(list.pictures.size(), 1u);
    const CCellGrid& grid = *list.pictures[0]->grid;
    ASSERT_EQ(grid.width, c.width);
    ASSERT_EQ(grid.height, c.rows);
    for (int k = 0; k < c.width * c.rows; ++k) {
      const cell want = k < c.cells ? MakeCell(AttrOf(k), CharOf(k)) : kBlankCell;
      ASSERT_EQ(grid.GetCell(k % c.width, k / c.width), want) << "cell " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryLoad,
    ::testing::Values(LoadCase{"Rows0To24From4000Bytes", 2000, 0, 80, 25},
                      LoadCase{"Width160KeepsEveryColumn", 160 * 10, 0, 160, 10},
                      LoadCase{"Width40Is40Wide", 40 * 30, 0, 40, 30},
                      LoadCase{"MoreThan200RowsAreAllKept", 80 * 300, 0, 80, 300},
                      LoadCase{"APartialLastRowCounts", 80 * 2 + 5, 0, 80, 3},
                      LoadCase{"Width1PutsACellPerRow", 300, 0, 1, 300},
                      LoadCase{"LoneLastByteStoresNothing", 5, 1, 80, 1},
                      LoadCase{"EmptyFileGivesOneBlankRow", 0, 0, 80, 1},
                      LoadCase{"EmptyFileWithOneByteGivesOneBlankRow", 0, 1, 80, 1},
                      LoadCase{"OneCell", 1, 0, 80, 1},
                      // Rows of 31, 33 and 47 cells: whole vectors and the pieces after them.
                      LoadCase{"Width31", 31 * 7 + 30, 1, 31, 8},
                      LoadCase{"Width33", 33 * 9, 0, 33, 9},
                      LoadCase{"Width47WithALoneLastByte", 47 * 5 + 46, 1, 47, 6},
                      // 280,000 bytes: more than one large read, whose edge falls inside
                      // a row.
                      LoadCase{"RowsAcrossTheReads", 140000, 0, 333, 421},
                      LoadCase{"RecordAfterAPartialRow", 80 * 3 + 17, 0, 80, 4, true},
                      LoadCase{"RecordAfterRowsAcrossTheReads", 150 * 1000 + 3, 0, 150, 1001, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BinaryFormatTest, LoadsOverAnOpenPictureTakingTheFilesSize) {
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
  ASSERT_EQ(picture->grid->width, 4);
  ASSERT_EQ(picture->grid->height, 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(picture->grid->GetCell(k % 4, k / 4), MakeCell(AttrOf(k), CharOf(k)));
}

// What was read is what Save writes: a 300-row file comes back byte for byte.
TEST_F(BinaryFormatTest, SaveWritesBackExactlyWhatWasRead) {
  const std::vector<std::uint8_t> bytes = FileOfCells(80 * 300);
  CMemoryFile in(bytes);
  mode.binaryWidth = 80;
  PictureList list;
  CBinaryFormat format;
  format.Load(in, list.pictures, mode);
  CMemoryFile out;
  EXPECT_EQ(format.Save(out, list.pictures, mode), 1);
  EXPECT_EQ(out.data, bytes);
}

// A file that would pass 64 Mi cells is refused before a cell is allocated, with a
// message that names it and its size; a sparse file makes one without the disk space.
TEST_F(BinaryFormatTest, RefusesAPictureOfMoreThan64MiCells) {
  CTempDir dir;
  const std::string path = dir.Path("huge.bin");
  {
    std::ofstream make(path, std::ios::binary);
  }
  const std::uint64_t size = 2ull * CFileFormat::kMaxCells + 2 * 80;  // one row too many
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
  CFile file;
  ASSERT_EQ(file.Open(path, CFile::modeRead), 1);
  mode.binaryWidth = 80;
  PictureList list;
  list.pictures.push_back(new CPicture(mode, 3, 2));
  CBinaryFormat format;
  EXPECT_EQ(format.Load(file, list.pictures, mode), 0);
  EXPECT_NE(format.error.find(path), std::string::npos) << format.error;
  EXPECT_NE(format.error.find(std::to_string(size) + " bytes"), std::string::npos) << format.error;
  const std::uint64_t rows = (size / 2 + 79) / 80;
  EXPECT_NE(format.error.find("80 x " + std::to_string(rows)), std::string::npos) << format.error;
  EXPECT_EQ(list.pictures[0]->grid->width, 3);  // nothing half-loaded
  EXPECT_EQ(list.pictures[0]->grid->height, 2);
}

// A SAUCE record gives the width (binary text keeps half of it in FileType) without a
// question, is no part of the cells, and is written back; a file without one stays
// without.
TEST_F(BinaryFormatTest, SauceWidthIsUsedWithoutAskingAndKept) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kBinaryText;
  sauce.fileType = 3;  // 6 columns
  sauce.title = "six wide";
  sauce.comments = {"a comment"};
  std::vector<std::uint8_t> bytes = FileOfCells(6 * 4);
  const std::vector<std::uint8_t> record = sauce.Encode();
  bytes.insert(bytes.end(), record.begin(), record.end());

  CScriptedWidthPrompt prompt;
  CMemoryFile in(bytes);
  PictureList list;
  CBinaryFormat format(&prompt);
  EXPECT_EQ(format.Load(in, list.pictures, mode), 1);
  EXPECT_TRUE(prompt.asked.empty());
  ASSERT_EQ(list.pictures[0]->grid->width, 6);
  ASSERT_EQ(list.pictures[0]->grid->height, 4);
  EXPECT_EQ(list.pictures[0]->grid->GetCell(5, 3), MakeCell(AttrOf(23), CharOf(23)));
  EXPECT_EQ(format.sauce.title, "six wide");
  EXPECT_EQ(format.sauce.comments, std::vector<std::string>{"a comment"});

  CMemoryFile out;
  EXPECT_EQ(format.Save(out, list.pictures, mode), 1);
  std::vector<std::uint8_t> expected = bytes;
  expected[6 * 4 * 2 + 1 + 5 + 64 + 90] = 48;  // FileSize: the 48 bytes of cells
  EXPECT_EQ(out.data, expected);

  format.sauce = CSauceRecord();
  CMemoryFile plain;
  EXPECT_EQ(format.Save(plain, list.pictures, mode), 1);
  EXPECT_EQ(plain.data.size(), 48u);
}

// The record's size comes from the picture, whatever the record said before (here the
// ANSI width and height of the file it was converted from): half the width in FileType
// where it fits, else the width and height in TInfo1 and TInfo2. Each reads back at its
// width without a question.
TEST_F(BinaryFormatTest, TheRecordSaysThePicturesOwnWidth) {
  struct Case {
    int width, height;
    std::uint8_t fileType;
    std::uint16_t tInfo1, tInfo2;
  };
  for (const Case& c : {Case{80, 3, 40, 0, 0}, Case{79, 29, 0, 79, 29}, Case{1, 2, 0, 1, 2}, Case{600, 2, 0, 600, 2}}) {
    SCOPED_TRACE(c.width);
    CPicture picture(mode, c.width, c.height);
    picture.grid->SetCell(c.width - 1, c.height - 1, MakeCell(0x4E, 'z'));
    CBinaryFormat writer;
    writer.sauce.present = true;
    writer.sauce.dataType = CSauceRecord::kCharacter;
    writer.sauce.tInfo1 = 80;
    writer.sauce.tInfo2 = 200;
    writer.sauce.tInfo3 = 16;
    std::vector<CPicture*> pictures{&picture};
    CMemoryFile out;
    ASSERT_EQ(writer.Save(out, pictures, mode), 1);

    CMemoryFile in(out.data);
    CScriptedWidthPrompt prompt;
    CBinaryFormat reader(&prompt);
    PictureList list;
    ASSERT_EQ(reader.Load(in, list.pictures, mode), 1);
    EXPECT_EQ(reader.sauce.fileType, c.fileType);
    EXPECT_EQ(reader.sauce.tInfo1, c.tInfo1);
    EXPECT_EQ(reader.sauce.tInfo2, c.tInfo2);
    EXPECT_EQ(reader.sauce.tInfo3, 0);
    EXPECT_TRUE(prompt.asked.empty());
    ASSERT_EQ(list.pictures[0]->grid->width, c.width);
    ASSERT_EQ(list.pictures[0]->grid->height, c.height);
    EXPECT_EQ(list.pictures[0]->grid->GetCell(c.width - 1, c.height - 1), MakeCell(0x4E, 'z'));
  }
}

TEST_F(BinaryFormatTest, ReadErrorKeepsTheCellsReadSoFar) {
  // Large enough to come in more than one run: the look for a SAUCE record, the first
  // run of rows, then the error. The cells read before it are the file's, the rest blank.
  constexpr int kCells = 80 * 2000;
  CMemoryFile file(FileOfCells(kCells));
  file.failReadAt = 3;
  mode.binaryWidth = 80;
  PictureList list;
  CBinaryFormat format;
  EXPECT_EQ(format.Load(file, list.pictures, mode), 1);
  const CCellGrid& grid = *list.pictures[0]->grid;
  int read = 0;
  while (read < kCells && grid.GetCell(read % 80, read / 80) == MakeCell(AttrOf(read), CharOf(read))) ++read;
  EXPECT_GT(read, 0);
  EXPECT_LT(read, kCells);
  for (int k = read; k < kCells; ++k) ASSERT_EQ(grid.GetCell(k % 80, k / 80), kBlankCell) << k;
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
  CMemoryFile failsFirst;  // 32000 bytes of cells in one write
  failsFirst.failWriteAt = 1;
  EXPECT_EQ(CBinaryFormat().Save(failsFirst, list.pictures, mode), 0);
  EXPECT_EQ(failsFirst.writeCalls, 1);

  // The record after the cells is the last, partly filled buffer.
  CBinaryFormat described;
  described.sauce.present = true;
  CMemoryFile failsLast;
  failsLast.failWriteAt = 2;
  EXPECT_THROW(described.Save(failsLast, list.pictures, mode), CFileException);
  EXPECT_EQ(failsLast.data.size(), 32000u);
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
  EXPECT_EQ(ReadWholeFile(dir.Path("copy.bin")), ReadWholeFile(data + "/tiny_4x2.bin"));
}

// Row-at-a-time loading against the cell-at-a-time rule, over random files (odd lengths
// too), row lengths (longer than a stream buffer as well) and old grid sizes that the
// load must not keep; into the plain grid (row bytes moved directly) and into a subclass
// (cell by cell).
TEST_F(BinaryFormatTest, LoadingRowsMatchesLoadingCellByCell) {
  std::mt19937 random(5);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 120; ++round) {
    const bool plain = round % 2 == 0;
    const int cells = pick(0, 3000), extra = pick(0, 1);
    int rowLength = pick(1, 120);
    if (round % 10 == 1) rowLength = pick(2500, 9000);  // rows longer than a stream buffer
    const int oldWidth = pick(0, 90), oldHeight = pick(0, 40);
    SCOPED_TRACE(::testing::Message() << cells << " cells, row " << rowLength << ", old grid " << oldWidth
                                      << "x" << oldHeight << (plain ? " plain" : " subclass"));
    const std::vector<std::uint8_t> bytes = FileOfCells(cells, extra);
    PictureList list;
    list.pictures.push_back(new CPicture(mode, oldWidth, oldHeight));
    if (!plain) list.pictures[0]->grid = std::make_unique<CCountingGrid>(oldWidth, oldHeight);
    CCellGrid& grid = *list.pictures[0]->grid;
    grid.Fill(0x1E, 0xB1);
    if (!plain) static_cast<CCountingGrid&>(grid).setCalls = 0;
    // The rule: as wide as a file row and as tall as the rows the file holds (one at
    // least), blank but for the pairs in order, x wrapping at the row length.
    const int rows = std::max(1, (cells + rowLength - 1) / rowLength);
    CRowCellGrid expected(rowLength, rows);
    for (int i = 0; i < cells; ++i)
      expected.SetCell(i % rowLength, i / rowLength, MakeCell(bytes[2 * i + 1], bytes[2 * i]));
    CMemoryFile file(bytes);
    mode.binaryWidth = rowLength;
    CBinaryFormat format;
    ASSERT_EQ(format.Load(file, list.pictures, mode), 1);
    ASSERT_EQ(grid.width, rowLength);
    ASSERT_EQ(grid.height, rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < rowLength; ++c) ASSERT_EQ(grid.GetCell(c, r), expected.GetCell(c, r)) << c << "," << r;
    if (!plain) {
      EXPECT_EQ(static_cast<CCountingGrid&>(grid).setCalls, cells);
    }
  }
}

// Row-at-a-time saving against the cell-at-a-time rule (character, then attribute, row
// after row), from random grids of the plain kind and of a subclass, and the file
// written in runs of many rows (up to 256 KiB: two writes at most for these sizes).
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
    if (!plain) list.pictures[0]->grid = std::make_unique<CCountingGrid>(width, height);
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
    EXPECT_LE(file.writeCalls, 2);
  }
}

}  // namespace
