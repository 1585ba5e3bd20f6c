/*
 * Pins down CAnsiFormat as a format that converts nothing. Load reads to the end of the file and
 * returns 1 without adding or altering a picture, and Save returns 1 without a single write. Each
 * input goes through Load twice, first with an empty picture list and then over a filled picture.
 */
#include "formats/ansi_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/binary_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {

TEST(FileFormats, BothCallThemselvesAnsi4WithNoExtensions) {
  std::vector<std::unique_ptr<CFileFormat>> formats;
  formats.push_back(std::make_unique<CBinaryFormat>());
  formats.push_back(std::make_unique<CAnsiFormat>());
  for (const auto& f : formats) {
    EXPECT_EQ(f->name, "Ansi");
    // CBinaryFormat and CAnsiFormat share this id as well as the name, so neither value tells them
    // apart.
    EXPECT_EQ(f->id, 4);
    EXPECT_TRUE(f->extensions.empty());
  }
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Any file, sequences or not, is read to its end and changes nothing.
TEST(AnsiFormat, LoadReadsTheFileAndChangesNothing) {
  const std::vector<std::vector<std::uint8_t>> files = {
      {},
      Bytes("plain text"),
      Bytes("\x1b[1;31mred\x1b[0m"),
      Bytes("\x1b\x1b\x1bx[["),
      std::vector<std::uint8_t>(10000, 0x1b),
  };
  CScreenMode mode;
  for (const auto& bytes : files) {
    CMemoryFile file(bytes);
    std::vector<CPicture*> none;
    EXPECT_EQ(CAnsiFormat().Load(file, none, mode), 1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(file.bytesRead, bytes.size());

    CPicture picture(mode, 3, 2);
    // Differs from a blank cell, so a Load that cleared the grid would fail here too.
    picture.grid->Fill(0x12, 'q');
    std::vector<CPicture*> one = {&picture};
    // The first Load left the position at the end; without this rewind the second would have
    // nothing to read.
    file.pos = 0;
    EXPECT_EQ(CAnsiFormat().Load(file, one, mode), 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(picture.grid->width, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.grid->GetCell(x, y), MakeCell(0x12, 'q'));
    EXPECT_EQ(mode.binaryWidth, -1);
    EXPECT_TRUE(file.data == bytes);
  }
}

TEST(AnsiFormat, SaveWritesNothing) {
  CScreenMode mode;
  CPicture picture(mode, 3, 2);
  std::vector<CPicture*> one = {&picture};
  CMemoryFile file;
  EXPECT_EQ(CAnsiFormat().Save(file, one, mode), 1);
  EXPECT_TRUE(file.data.empty());
  EXPECT_EQ(file.writeCalls, 0);
}

}  // namespace
