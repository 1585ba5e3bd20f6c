// The blink or iCE mode a picture was read with is the one every writer writes back,
// beside the other SAUCE flags as they were read; a new picture is iCE.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/ansi_text_format.h"
#include "formats/binary_format.h"
#include "formats/sauce_record.h"
#include "formats/xbin_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<CFileFormat> Make(const std::string& kind) {
  if (kind == "ans") return std::make_unique<CAnsiTextFormat>();
  if (kind == "xb") return std::make_unique<CXBinFormat>();
  return std::make_unique<CBinaryFormat>();
}

// Bytes followed by a SAUCE record of that data type and flags (none when flags < 0).
Bytes WithSauce(Bytes data, std::uint8_t dataType, std::uint8_t fileType, int flags) {
  if (flags < 0) return data;
  CSauceRecord sauce;
  sauce.present = true;
  sauce.title = "kept";
  sauce.dataType = dataType;
  sauce.fileType = fileType;
  sauce.tInfo1 = 2;
  sauce.flags = static_cast<std::uint8_t>(flags);
  const Bytes record = sauce.Encode();
  data.insert(data.end(), record.begin(), record.end());
  return data;
}

// A 2 x 1 picture; with bit7, its second cell has bit 7 of its attribute set.
Bytes AnsiFile(int flags, bool bit7) {
  const std::string text = bit7 ? "A\x1b[5;41mB" : "AB";
  return WithSauce(Bytes(text.begin(), text.end()), CSauceRecord::kCharacter, CSauceRecord::kAnsi, flags);
}
Bytes XBinFile(std::uint8_t headerFlags) {
  return WithSauce({'X', 'B', 'I', 'N', 26, 2, 0, 1, 0, 16, headerFlags, 'A', 0x07, 'B', 0xC7},
                   CSauceRecord::kXBin, 0, 0);
}
Bytes BinaryFile(int flags) {
  return WithSauce({'A', 0x07, 'B', 0xC7}, CSauceRecord::kBinaryText, 1, flags);
}

struct Read {
  std::unique_ptr<CPicture> picture;
  CSauceRecord sauce;
  std::uint8_t xbinFlags = 0;
};

Read ReadAs(const std::string& kind, const Bytes& bytes) {
  CScreenMode mode;
  mode.binaryWidth = 2;
  CMemoryFile file(bytes);
  std::vector<CPicture*> pictures;
  auto format = Make(kind);
  EXPECT_EQ(format->Load(file, pictures, mode), 1) << format->error;
  Read r;
  if (!pictures.empty()) r.picture.reset(pictures.front());
  r.sauce = format->sauce;
  if (kind == "xb" && bytes.size() > 10) r.xbinFlags = bytes[10];
  return r;
}

Bytes WriteAs(const std::string& kind, CPicture& picture, const CSauceRecord& sauce) {
  CScreenMode mode;
  std::vector<CPicture*> pictures{&picture};
  auto format = Make(kind);
  format->sauce = sauce;
  CMemoryFile file;
  EXPECT_EQ(format->Save(file, pictures, mode), 1) << format->error;
  return file.data;
}

struct ModeCase {
  const char* name;
  std::string from;  // format read
  Bytes bytes;
  bool ice;          // the mode the file declares
  int sauceFlags;    // the flags every rewrite must carry: those read (-1: none read)
};

class BlinkMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BlinkMode, IsReadAndWrittenBackByEveryWriter) {
  const ModeCase& c = GetParam();
  Read read = ReadAs(c.from, c.bytes);
  ASSERT_TRUE(read.picture);
  EXPECT_EQ(read.picture->iceColours, c.ice);
  for (const std::string to : {"ans", "xb", "bin"}) {
    SCOPED_TRACE("written as " + to);
    const Bytes written = WriteAs(to, *read.picture, read.sauce);
    const Read back = ReadAs(to, written);
    ASSERT_TRUE(back.picture);
    EXPECT_EQ(back.picture->iceColours, c.ice);
    if (to == "xb") {
      EXPECT_EQ((back.xbinFlags & CXBinFormat::kNonBlink) != 0, c.ice);
    }
    if (to == "bin" && !read.sauce.present) {
      EXPECT_FALSE(back.sauce.present);  // a plain binary file stays plain
      continue;
    }
    ASSERT_TRUE(back.sauce.present);
    EXPECT_EQ(back.sauce.title, read.sauce.title);
    if (c.sauceFlags >= 0) {
      EXPECT_EQ(back.sauce.flags, c.sauceFlags);
    }
    EXPECT_EQ(back.sauce.NonBlink(), c.ice);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BlinkMode,
    ::testing::Values(
        // Bit 7 in the cells does not make a picture iCE, nor its absence one blink.
        ModeCase{"AnsiIceWithLetterSpacingAndAspect", "ans", AnsiFile(0x13, false), true, 0x13},
        ModeCase{"AnsiBlinkingWithBit7Cells", "ans", AnsiFile(0x00, true), false, 0x00},
        ModeCase{"AnsiWithoutSauceBlinks", "ans", AnsiFile(-1, true), false, -1},
        ModeCase{"XBinBlinking", "xb", XBinFile(0), false, 0x00},
        ModeCase{"XBinIce", "xb", XBinFile(CXBinFormat::kNonBlink), true, 0x01},
        ModeCase{"BinaryIceBySauce", "bin", BinaryFile(0x01), true, 0x01},
        ModeCase{"BinaryBlinkingBySauce", "bin", BinaryFile(0x04), false, 0x04},
        ModeCase{"BinaryWithoutSauceBlinks", "bin", BinaryFile(-1), false, -1}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(BlinkModeTest, ANewPictureIsWrittenAsIce) {
  CScreenMode mode;
  CPicture picture(mode, 2, 1);
  EXPECT_TRUE(picture.iceColours);
  CSauceRecord described;
  described.present = true;
  for (const std::string to : {"ans", "xb", "bin"}) {
    SCOPED_TRACE(to);
    const Read back = ReadAs(to, WriteAs(to, picture, described));
    ASSERT_TRUE(back.picture);
    EXPECT_TRUE(back.picture->iceColours);
  }
}

}  // namespace
