// What every format that carries a SAUCE record does the same way, before and after its
// own part: the error and note of an earlier call cleared, the record kept out of the
// cells, a list without a picture refused untouched, the last buffer's failure thrown.

#include "formats/described_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "formats/ansi_text_format.h"
#include "formats/binary_format.h"
#include "formats/xbin_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct FormatCase {
  const char* name;
  std::function<std::unique_ptr<CDescribedFormat>()> make;
  Bytes cells;  // a 2 x 1 picture: 'A' then 'B', as the format writes it without a record
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

const FormatCase kFormats[] = {
    {"ansi", [] { return std::make_unique<CAnsiTextFormat>(); }, {'A', 'B'}},
    {"xbin", [] { return std::make_unique<CXBinFormat>(); }, {'X', 'B', 'I', 'N', 26, 2, 0, 1, 0, 16, 0, 'A', 7, 'B', 7}},
    {"binary", [] { return std::make_unique<CBinaryFormat>(); }, {'A', 7, 'B', 7}},
};

class DescribedFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  DescribedFormat() { mode.binaryWidth = 2; }
  CScreenMode mode;
};

// The record is read into sauce and is no part of the cells; what an earlier call said
// is gone.
TEST_P(DescribedFormat, LoadReadsTheRecordApartFromTheCellsAndForgetsTheLastCall) {
  CSauceRecord record;
  record.present = true;
  record.title = "Two cells";
  record.dataType = CSauceRecord::kCharacter;
  record.tInfo1 = 2;  // the width, for the formats whose data do not say it
  Bytes bytes = GetParam().cells;
  const Bytes encoded = record.Encode();
  bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  CMemoryFile file(bytes);
  const auto format = GetParam().make();
  format->error = "an earlier failure";
  format->note = "an earlier note";
  std::vector<CPicture*> pictures;
  ASSERT_EQ(format->Load(file, pictures, mode), 1) << format->error;
  const std::unique_ptr<CPicture> picture(pictures.front());
  EXPECT_EQ(format->error, "");
  EXPECT_EQ(format->note, "");
  EXPECT_TRUE(format->sauce.present);
  EXPECT_EQ(format->sauce.title, "Two cells");
  ASSERT_EQ(picture->grid->width, 2);
  ASSERT_EQ(picture->grid->height, 1);
  EXPECT_EQ(picture->grid->GetCell(0, 0), MakeCell(7, 'A'));
  EXPECT_EQ(picture->grid->GetCell(1, 0), MakeCell(7, 'B'));
}

TEST_P(DescribedFormat, SaveRefusesAListWithoutAPictureAndWritesNothing) {
  const auto format = GetParam().make();
  format->error = "an earlier failure";
  std::vector<CPicture*> none;
  CPicture withoutGrid(mode, 2, 1);
  withoutGrid.grid.reset();
  for (std::vector<CPicture*> pictures : {none, std::vector<CPicture*>{nullptr}, std::vector<CPicture*>{&withoutGrid}}) {
    CMemoryFile file;
    EXPECT_EQ(format->Save(file, pictures, mode), 0);
    EXPECT_EQ(file.writeCalls, 0);
    EXPECT_EQ(format->error, "");
  }
}

// A small picture stays in the buffer until the end, where its failure is the caller's.
TEST_P(DescribedFormat, SaveThrowsTheFailureOfTheLastBuffer) {
  CPicture picture(mode, 2, 1);
  std::vector<CPicture*> pictures{&picture};
  CMemoryFile file;
  file.failWriteAt = 1;
  EXPECT_THROW(GetParam().make()->Save(file, pictures, mode), CFileException);
  EXPECT_EQ(file.writeCalls, 1);
}

// The record's font name chooses the font: the names of the era, a name that adds a code
// page or a cell size to one, no name at all (IBM VGA, as before there were others), and
// a name of no font here, drawn in IBM VGA with a note. Saved, the name goes back.
TEST_P(DescribedFormat, TheRecordsFontNameChoosesTheFontAndIsWrittenBack) {
  struct Case {
    const char* name;
    bool present;
    int height;
    bool noted;
  };
  const std::vector<Case> cases = {
      {"IBM VGA", true, 16, false},      {"IBM VGA50", true, 8, false},   {"IBM EGA", true, 14, false},
      {"IBM VGA 9x16", true, 16, false}, {"IBM EGA 437", true, 14, false}, {"", true, 16, false},
      {"", false, 16, false},            {"Amiga Topaz 1", true, 16, true}, {"IBM EGA43", true, 16, true},
  };
  for (const Case& c : cases) {
    CSauceRecord record;
    record.present = c.present;
    record.fontName = c.name;
    record.dataType = CSauceRecord::kCharacter;
    record.tInfo1 = 2;
    Bytes bytes = GetParam().cells;
    const Bytes encoded = record.Encode();
    if (c.present) bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    CMemoryFile file(bytes);
    const auto format = GetParam().make();
    std::vector<CPicture*> pictures;
    ASSERT_EQ(format->Load(file, pictures, mode), 1) << c.name;
    std::unique_ptr<CPicture> picture(pictures.front());
    EXPECT_EQ(picture->font->glyphHeight, c.height) << c.name;
    EXPECT_EQ(picture->fontName, c.name);
    EXPECT_EQ(format->note.find(std::string("\"") + c.name + "\"") != std::string::npos, c.noted) << format->note;

    const auto writer = GetParam().make();
    writer->sauce = format->sauce;
    CMemoryFile out;
    ASSERT_EQ(writer->Save(out, pictures, mode), 1);
    CSauceRecord back;
    back.ReadFrom(out);
    EXPECT_EQ(back.fontName, c.name);
    EXPECT_TRUE(writer->note.empty()) << writer->note;
  }
}

// A palette or glyphs of the picture's own are lost in a format that keeps none, and the
// save says so; the XBin format keeps both.
TEST_P(DescribedFormat, SaveSaysWhenThePicturesOwnColoursAreLost) {
  CPicture picture(mode, 2, 1);
  picture.palette->entries[0] = 12;
  std::vector<CPicture*> pictures{&picture};
  const auto writer = GetParam().make();
  CMemoryFile out;
  ASSERT_EQ(writer->Save(out, pictures, mode), 1);
  const bool keeps = std::string(GetParam().name) == "xbin";
  EXPECT_EQ(writer->note.find("colours are not in it") != std::string::npos, !keeps) << writer->note;
}

INSTANTIATE_TEST_SUITE_P(Formats, DescribedFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
