#include "formats/ansi_text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/sauce_record.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {

struct Loaded {
  // Owned here: the format hands out a raw pointer through the list, and this takes it over.
  std::unique_ptr<CPicture> picture;
  CSauceRecord sauce;
  const CCellGrid& Grid() const { return *picture->grid; }
};

// For bytes that must load: a failed EXPECT does not stop the function, and front() needs a
// picture in the list. Input that should be refused calls the format directly, as the size limit
// test does.
Loaded Load(const std::string& bytes) {
  CScreenMode mode;
  CMemoryFile file(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  std::vector<CPicture*> pictures;
  CAnsiTextFormat format;
  EXPECT_EQ(format.Load(file, pictures, mode), 1);
  EXPECT_EQ(pictures.size(), 1u);
  return Loaded{std::unique_ptr<CPicture>(pictures.front()), format.sauce};
}

// The picture is only lent to the list and stays the caller's. The default record is an empty one,
// so the format has to supply whatever the file needs.
std::vector<std::uint8_t> Save(CPicture& picture, const CSauceRecord& sauce = {}) {
  CScreenMode mode;
  std::vector<CPicture*> pictures{&picture};
  CAnsiTextFormat format;
  format.sauce = sauce;
  CMemoryFile file;
  EXPECT_EQ(format.Save(file, pictures, mode), 1);
  return file.data;
}

struct Cell {
  int x, y;
  cell value;
};

struct ReadCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string bytes;
  // The exact size expected. The height reaches down to the lowest row drawn on, not to where the
  // cursor ends: in CursorForwardBackUpDown D lands on row 3 and E on row 2, which makes 4 rows.
  int width, height;
  std::vector<Cell> cells;  // the cells that must hold these values
};

class AnsiRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AnsiRead, DrawsWhatTheTextSays) {
  const ReadCase& c = GetParam();
  const Loaded got = Load(c.bytes);
  EXPECT_EQ(got.Grid().width, c.width);
  EXPECT_EQ(got.Grid().height, c.height);
  for (const Cell& want : c.cells)
    EXPECT_EQ(got.Grid().GetCell(want.x, want.y), want.value) << "cell " << want.x << "," << want.y;
}

const std::string kCsi = "\x1b[";

// Attributes hold the background in the high four bits and the foreground in the low four, with
// red and blue swapped against SGR: 31;44 gives red 4 on blue 1, 0x14. Bold adds 8 to the
// foreground and blink 8 to the background, so 1;5;32 on that blue gives 0x9A. Eighty characters
// already move the cursor to row 1, so a CR LF after them leaves row 1 blank. Literals such as
// "\x1b" "bB" are split because a hex escape would otherwise swallow the letters after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiRead,
    ::testing::Values(
        ReadCase{"PlainTextIsGreyOnBlack", "AB", 80, 1, {{0, 0, MakeCell(7, 'A')}, {1, 0, MakeCell(7, 'B')}}},
        ReadCase{"EmptyFileIsOneBlankRow", "", 80, 1, {{0, 0, kBlankCell}}},
        ReadCase{"CrLfEndsTheRow", "A\r\n\r\nB", 80, 3, {{0, 2, MakeCell(7, 'B')}}},
        ReadCase{"LineEndsAfterTheLastTextAddNoRows", "A\r\n\r\n", 80, 1, {{0, 0, MakeCell(7, 'A')}}},
        ReadCase{"LfAloneReturnsToColumnZero", "AB\nC", 80, 2, {{0, 1, MakeCell(7, 'C')}}},
        ReadCase{"BareCrOverwritesTheRow", "AB\rC", 80, 1, {{0, 0, MakeCell(7, 'C')}, {1, 0, MakeCell(7, 'B')}}},
        ReadCase{"TabGoesToTheNextStopOfEight", "A\tB", 80, 1, {{8, 0, MakeCell(7, 'B')}}},
        ReadCase{"Byte26EndsTheText", "A\x1a" "B", 80, 1, {{1, 0, kBlankCell}}},
        ReadCase{"ControlBytesAreGlyphs", std::string("\x01\x00\x1b\x07", 4) + "\x1f", 80, 1,
                 {{0, 0, MakeCell(7, 1)}, {1, 0, MakeCell(7, 0)}, {2, 0, MakeCell(7, 7)}, {3, 0, MakeCell(7, 31)}}},
        ReadCase{"TheLastColumnWrapsAtOnce", std::string(80, 'x') + "\r\nY", 80, 3,
                 {{79, 0, MakeCell(7, 'x')}, {0, 1, kBlankCell}, {0, 2, MakeCell(7, 'Y')}}},
        ReadCase{"SgrColoursInPcOrder", kCsi + "31;44mR" + kCsi + "1;5;32mG" + kCsi + "0mW", 80, 1,
                 {{0, 0, MakeCell(0x14, 'R')}, {1, 0, MakeCell(0x9A, 'G')}, {2, 0, MakeCell(0x07, 'W')}}},
        ReadCase{"SgrOffSwitches22And25", kCsi + "1;5;36;41m" + kCsi + "22mA" + kCsi + "25mB", 80, 1,
                 {{0, 0, MakeCell(0xC3, 'A')}, {1, 0, MakeCell(0x43, 'B')}}},
        ReadCase{"SgrInverse7And27", kCsi + "33;44;7mA" + kCsi + "27mB", 80, 1,
                 {{0, 0, MakeCell(0x61, 'A')}, {1, 0, MakeCell(0x16, 'B')}}},
        ReadCase{"SgrDefaults39And49", kCsi + "35;46m" + kCsi + "39mA" + kCsi + "49mB", 80, 1,
                 {{0, 0, MakeCell(0x37, 'A')}, {1, 0, MakeCell(0x07, 'B')}}},
        ReadCase{"SgrBright90And100", kCsi + "91;104mA", 80, 1, {{0, 0, MakeCell(0x9C, 'A')}}},
        ReadCase{"EmptySgrResets", kCsi + "1;31m" + kCsi + "mA", 80, 1, {{0, 0, MakeCell(7, 'A')}}},
        ReadCase{"CursorForwardBackUpDown", "A" + kCsi + "5CB" + kCsi + "2DC" + kCsi + "3BD" + kCsi + "AE", 80, 4,
                 {{6, 0, MakeCell(7, 'B')}, {5, 0, MakeCell(7, 'C')}, {6, 3, MakeCell(7, 'D')}, {7, 2, MakeCell(7, 'E')}}},
        ReadCase{"MovesStopAtTheEdges", kCsi + "9A" + kCsi + "9DA" + kCsi + "200CB", 80, 1,
                 {{0, 0, MakeCell(7, 'A')}, {79, 0, MakeCell(7, 'B')}}},
        ReadCase{"PositionHAndF", kCsi + "3;5HA" + kCsi + "f" "B" + kCsi + "2;2fC", 80, 3,
                 {{4, 2, MakeCell(7, 'A')}, {0, 0, MakeCell(7, 'B')}, {1, 1, MakeCell(7, 'C')}}},
        ReadCase{"SaveAndRestore", "AB" + kCsi + "s\r\nCD" + kCsi + "uE", 80, 2, {{2, 0, MakeCell(7, 'E')}}},
        ReadCase{"EraseLineFromTheCursor", "ABCD" + kCsi + "2D" + kCsi + "44m" + kCsi + "K", 80, 1,
                 {{1, 0, MakeCell(7, 'B')}, {2, 0, MakeCell(0x17, ' ')}, {79, 0, MakeCell(0x17, ' ')}}},
        ReadCase{"EraseLineToItsStartAndWhole", "ABCD" + kCsi + "D" + kCsi + "1KX\r\nEF" + kCsi + "2K", 80, 2,
                 {{2, 0, kBlankCell}, {3, 0, MakeCell(7, 'X')}, {0, 1, kBlankCell}}},
        ReadCase{"EraseDisplayHomesTheCursor", "AB\r\nCD" + kCsi + "2JE", 80, 2,
                 {{0, 0, MakeCell(7, 'E')}, {1, 0, kBlankCell}, {0, 1, kBlankCell}}},
        ReadCase{"ALoneEscapeIsDropped", "A\x1b" "bB", 80, 1, {{1, 0, MakeCell(7, 'b')}, {2, 0, MakeCell(7, 'B')}}},
        ReadCase{"UnknownSequencesChangeNoCell", "A" + kCsi + "?7h" + kCsi + "=5zB", 80, 1,
                 {{1, 0, MakeCell(7, 'B')}, {2, 0, kBlankCell}}},
        ReadCase{"TenThousandParameters", kCsi + [] {
                   std::string p;
                   // Bold over and over, with red as parameter 10,001. Bold alone lifts the
                   // default 7 to 0x0F; had red been kept, the attribute would be 0x0C.
                   for (int i = 0; i < 10000; ++i) p += "1;";
                   return p;
                 }() + "31mA",
                 80, 1, {{0, 0, MakeCell(0x0F, 'A')}}},  // what is past the 16th is dropped
        ReadCase{"NumbersThatOverflowSaturate", kCsi + "99999999999999999999C" + "A", 80, 1,
                 {{79, 0, MakeCell(7, 'A')}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last row a picture may have still takes a character; one below it makes the file
// no picture, refused with a message rather than cut short (a cursor move is not
// drawing, so moving there and back is fine).
TEST(AnsiReadTest, DrawingBelowTheLargestPictureIsRefused) {
  // Rounded down to whole rows: 64 Mi cells over 80 columns give 838,860 rows, and the 64 cells
  // left over are not enough for another.
  const int rows = static_cast<int>(CFileFormat::kMaxCells / 80);
  // Positions in the sequence count from 1, so this row number is the last valid row, index rows -
  // 1. The cursor then goes far below it and returns home before B is drawn, which must not add to
  // the height.
  const Loaded last = Load(kCsi + std::to_string(rows) + ";1HZ" + kCsi + "99999999B" + kCsi + "HB");
  ASSERT_EQ(last.Grid().height, rows);
  EXPECT_EQ(last.Grid().GetCell(0, rows - 1), MakeCell(7, 'Z'));
  EXPECT_EQ(last.Grid().GetCell(0, 0), MakeCell(7, 'B'));
  // Three ways to draw too low: a relative move, an absolute row one past the largest 32-bit
  // signed integer, and plain line feeds, which bring the cursor to index rows, the first one not
  // allowed.
  for (const std::string& text : {kCsi + "99999999BZ", kCsi + "2147483648;1HZ", std::string(rows, '\n') + "Z"}) {
    CScreenMode mode;
    CMemoryFile file(std::vector<std::uint8_t>(text.begin(), text.end()));
    std::vector<CPicture*> pictures;
    CAnsiTextFormat format;
    EXPECT_EQ(format.Load(file, pictures, mode), 0);
    EXPECT_TRUE(pictures.empty());
    EXPECT_NE(format.error.find("more than the " + std::to_string(CFileFormat::kMaxCells) + " cells"), std::string::npos)
        << format.error;
  }
}

// SAUCE gives the width (TInfo1) and is no part of the text.
TEST(AnsiReadTest, SauceWidthAndRecordAreTaken) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kCharacter;
  sauce.fileType = CSauceRecord::kAnsi;
  sauce.tInfo1 = 10;
  sauce.title = "Ten";
  sauce.comments = {"first", "second"};
  const std::vector<std::uint8_t> record = sauce.Encode();
  // Twelve characters at 10 columns fill row 0 and two cells of row 1, so (1, 1) holds the last x
  // and (2, 1) is where a drawn record would begin to show.
  const Loaded got = Load(std::string(12, 'x') + std::string(record.begin(), record.end()));
  EXPECT_EQ(got.Grid().width, 10);
  EXPECT_EQ(got.Grid().height, 2);
  EXPECT_EQ(got.Grid().GetCell(1, 1), MakeCell(7, 'x'));
  EXPECT_EQ(got.Grid().GetCell(2, 1), kBlankCell);  // nothing of the record drawn
  EXPECT_EQ(got.sauce.title, "Ten");
  EXPECT_EQ(got.sauce.comments, (std::vector<std::string>{"first", "second"}));
}

// Written then read, a picture comes back cell for cell: every attribute, full and
// short rows, trailing coloured blanks, blank rows at the end, and widths other than 80
// (which travel in SAUCE).
TEST(AnsiWriteTest, RoundTripsCellForCell) {
  for (const int width : {80, 37, 132}) {
    CScreenMode mode;
    // Only the first 8 of the 12 rows get text. The blank ones at the end must still come back,
    // although line ends after the last text add no rows when read.
    CPicture picture(mode, width, 12);
    CCellGrid& grid = *picture.grid;
    int k = 0;
    for (int y = 0; y < 8; ++y) {
      const int length = y == 2 ? width : (y * 13) % width;  // row 2 full, row 0 empty
      for (int x = 0; x < length; ++x, ++k) {
        // 37 is odd, so the character runs through all 256 byte values in 256 cells, and the
        // attribute below does the same. Widths 80 and 132 have enough cells for the full cycle;
        // width 37 has only 116.
        int ch = (k * 37 + 11) % 256;
        if (CAnsiTextFormat::StandIn(static_cast<std::uint8_t>(ch))) ch = 'z';
        grid.SetCell(x, y, MakeCell(k % 256, ch));
      }
    }
    // Both cells sit in the last column of short rows, so the blanks before them must be written
    // too. Only cells equal to the blank one, a space with attribute 7, may be left off a row's
    // end.
    grid.SetCell(width - 1, 5, MakeCell(0x10, ' '));  // a blank that is not black
    grid.SetCell(width - 1, 6, MakeCell(0x01, ' '));  // black, but another foreground
    const std::vector<std::uint8_t> bytes = Save(picture);
    const Loaded back = Load(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(back.Grid().width, width);
    ASSERT_EQ(back.Grid().height, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(back.Grid().GetCell(x, y), grid.GetCell(x, y)) << width << " wide, cell " << x << "," << y;
  }
}

// Every row ends with one CR LF, full rows too, at every width: a reader of another
// width breaks the rows where the picture does. The file still reads back cell for cell,
// a full row followed by an empty one included, and so does a picture too tall for the
// record to say its height.
TEST(AnsiWriteTest, EveryRowEndsWithOneCrLf) {
  for (const int width : {79, 80, 1, 132}) {
    for (const int height : {29, 70000}) {
      if (height > 29 && width > 1) continue;
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      CScreenMode mode;
      CPicture picture(mode, width, height);
      CCellGrid& grid = *picture.grid;
      for (int y = 0; y < height; ++y) {
        // Full rows, a row with a short text, empty rows after full ones.
        const int length = y % 4 == 3 ? 0 : y % 4 == 2 ? (width + 1) / 2 : width;
        for (int x = 0; x < length; ++x) grid.SetCell(x, y, MakeCell(0x1E + y % 3, 'a' + (x + y) % 26));
      }
      const std::vector<std::uint8_t> bytes = Save(picture);
      CMemoryFile file(bytes);
      CSauceRecord sauce;
      const std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sauce.ReadFrom(file)));
      std::size_t lineEnds = 0;
      for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lineEnds;
      EXPECT_EQ(lineEnds, static_cast<std::size_t>(height));
      EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);

      const Loaded back = Load(std::string(bytes.begin(), bytes.end()));
      ASSERT_EQ(back.Grid().width, width);
      ASSERT_EQ(back.Grid().height, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(back.Grid().GetCell(x, y), grid.GetCell(x, y)) << x << "," << y;
    }
  }
}

// The text of the files read before every row had its line end, and of other
// programs, with the record's width and height: each reads as its rows were meant.
TEST(AnsiReadTest, FullRowsReadAsTheirFileMeantThem) {
  struct Case {
    const char* name;
    std::string text;
    int height;  // the record's, and the picture's
    std::vector<Cell> cells;
  };
  const std::string full(4, 'x');
  const std::vector<Case> cases = {
      // As this program wrote them: no line end after a full row, CR LF for an empty one.
      {"a full row, an empty row, text", full + "\r\nA\r\n", 3,
       {{3, 0, MakeCell(7, 'x')}, {0, 1, kBlankCell}, {0, 2, MakeCell(7, 'A')}}},
      {"full rows one after another", full + "yyyy" + "B\r\n", 3, {{0, 1, MakeCell(7, 'y')}, {0, 2, MakeCell(7, 'B')}}},
      // Every row ended, as now and as other programs write them; colours between.
      {"every row ended", full + "\r\n\x1b[31myyyy\x1b[0m\r\n\r\nB\r\n", 4,
       {{3, 0, MakeCell(7, 'x')}, {3, 1, MakeCell(4, 'y')}, {0, 2, kBlankCell}, {0, 3, MakeCell(7, 'B')}}},
      {"LF alone after a full row", full + "\nyyyy\n", 2, {{0, 1, MakeCell(7, 'y')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSauceRecord sauce;
    sauce.present = true;
    sauce.dataType = CSauceRecord::kCharacter;
    sauce.fileType = CSauceRecord::kAnsi;
    sauce.tInfo1 = 4;
    sauce.tInfo2 = static_cast<std::uint16_t>(c.height);
    const std::vector<std::uint8_t> record = sauce.Encode();
    const Loaded got = Load(c.text + std::string(record.begin(), record.end()));
    EXPECT_EQ(got.Grid().width, 4);
    EXPECT_EQ(got.Grid().height, c.height);
    for (const Cell& want : c.cells)
      EXPECT_EQ(got.Grid().GetCell(want.x, want.y), want.value) << "cell " << want.x << "," << want.y;
  }
}

// As few colour changes as it takes, trailing black blanks left out, one CR LF per short
// row, then the record: width, height and the non-blink flag of a new (iCE) picture.
TEST(AnsiWriteTest, WritesMinimalColoursAndASauceRecord) {
  CScreenMode mode;
  CPicture picture(mode, 4, 2);
  picture.grid->SetCell(0, 0, MakeCell(0x1F, 'A'));
  picture.grid->SetCell(1, 0, MakeCell(0x1F, 'B'));
  picture.grid->SetCell(2, 0, MakeCell(0x9C, 27));  // bright background; ESC has a stand-in
  // Only the author is set. It must survive the save, while the types, sizes and flag checked at
  // the end have to be filled in by Save.
  CSauceRecord kept;
  kept.present = true;
  kept.author = "someone";
  const std::vector<std::uint8_t> bytes = Save(picture, kept);
  const std::string text(bytes.begin(), bytes.end());
  // From the default 7, 0x1F needs only bold and the blue background. Going on to 0x9C keeps both
  // and adds blink and red, hence 5;31. The blank second row is written as one space, since a line
  // end alone would not make it count as a row. Byte 26 closes the text.
  const std::string body = "\x1b[0m\x1b[1;44mAB\x1b[5;31m\x11\r\n\x1b[0m \r\n\x1b[0m\x1a";
  ASSERT_EQ(text.substr(0, body.size()), body);
  ASSERT_EQ(bytes.size(), body.size() + 128);
  CMemoryFile file(bytes);
  CSauceRecord sauce;
  // The result is the length of the text without byte 26, which body includes; hence the 1 taken
  // off here and in fileSize.
  EXPECT_EQ(sauce.ReadFrom(file), body.size() - 1);
  EXPECT_EQ(sauce.author, "someone");
  EXPECT_EQ(sauce.dataType, CSauceRecord::kCharacter);
  EXPECT_EQ(sauce.fileType, CSauceRecord::kAnsi);
  EXPECT_EQ(sauce.tInfo1, 4);
  EXPECT_EQ(sauce.tInfo2, 2);
  EXPECT_TRUE(sauce.NonBlink());
  EXPECT_EQ(sauce.fileSize, body.size() - 1);
}

}  // namespace
