// The SAUCE record on its own: what it reads from the end of a file, where it says the
// picture's data end, and what it writes.
#include "formats/sauce_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/memory_file.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

CSauceRecord Described() {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.title = "A title";
  sauce.author = "An author";
  sauce.group = "A group";
  sauce.date = "19960704";
  sauce.fileSize = 1234;
  sauce.dataType = CSauceRecord::kCharacter;
  sauce.fileType = CSauceRecord::kAnsi;
  sauce.tInfo1 = 132;
  sauce.tInfo2 = 50;
  sauce.flags = CSauceRecord::kNonBlink;
  sauce.fontName = "IBM VGA";
  sauce.comments = {"line one", "line two"};
  return sauce;
}

TEST(SauceRecordTest, WrittenAfterTheDataItReadsBackWithTheDataWhole) {
  const CSauceRecord sauce = Described();
  std::vector<std::uint8_t> file = Bytes("picture");
  const std::vector<std::uint8_t> record = sauce.Encode();
  EXPECT_EQ(record.size(), 1u + 5 + 2 * 64 + 128);  // byte 26, comments, record
  EXPECT_EQ(record.front(), 26);
  file.insert(file.end(), record.begin(), record.end());
  CMemoryFile f(file);
  CSauceRecord back;
  EXPECT_EQ(back.ReadFrom(f), 7u);
  EXPECT_EQ(f.pos, 0u);
  EXPECT_TRUE(back.present);
  EXPECT_EQ(back.title, "A title");
  EXPECT_EQ(back.author, "An author");
  EXPECT_EQ(back.group, "A group");
  EXPECT_EQ(back.date, "19960704");
  EXPECT_EQ(back.fileSize, 1234u);
  EXPECT_EQ(back.Width(), 132);
  EXPECT_EQ(back.tInfo2, 50);
  EXPECT_TRUE(back.NonBlink());
  EXPECT_EQ(back.fontName, "IBM VGA");
  EXPECT_EQ(back.comments, sauce.comments);
}

TEST(SauceRecordTest, AFileWithoutOneIsAllData) {
  for (const std::string& content : {std::string(), std::string("short"), std::string(300, 'x'),
                                     std::string("SAUCE") + std::string(100, ' ')}) {
    CMemoryFile f(Bytes(content));
    CSauceRecord sauce;
    EXPECT_EQ(sauce.ReadFrom(f), content.size());
    EXPECT_FALSE(sauce.present);
    EXPECT_EQ(sauce.Width(), 0);
  }
}

// A record that claims more comment lines than the file holds, or a block without its
// COMNT id: the record is read, no comments are, and every byte before it stays data.
TEST(SauceRecordTest, CommentsThatAreNotAllThereAreLeftAsData) {
  CSauceRecord sauce = Described();
  std::vector<std::uint8_t> record = sauce.Encode();
  // Keep byte 26 and the record, drop the comment block: the record still says 2 lines.
  std::vector<std::uint8_t> cut{26};
  cut.insert(cut.end(), record.end() - 128, record.end());
  std::vector<std::uint8_t> file = Bytes("data");
  file.insert(file.end(), cut.begin(), cut.end());
  CMemoryFile f(file);
  CSauceRecord back;
  EXPECT_EQ(back.ReadFrom(f), 4u);
  EXPECT_TRUE(back.present);
  EXPECT_TRUE(back.comments.empty());
  EXPECT_EQ(back.title, "A title");

  // 255 lines claimed, a file far too short for them.
  std::vector<std::uint8_t> claims = file;
  claims[claims.size() - 128 + 104] = 255;
  CMemoryFile g(claims);
  EXPECT_EQ(back.ReadFrom(g), 4u);
  EXPECT_TRUE(back.comments.empty());

  // Enough bytes for the block, but no COMNT id: they are data.
  std::vector<std::uint8_t> noId(5 + 2 * 64, 'z');
  noId.insert(noId.end(), cut.begin(), cut.end());
  CMemoryFile h(noId);
  EXPECT_EQ(back.ReadFrom(h), 5u + 2 * 64);
  EXPECT_TRUE(back.comments.empty());
}

TEST(SauceRecordTest, TheWidthFollowsTheDataType) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kBinaryText;
  sauce.fileType = 80;
  EXPECT_EQ(sauce.Width(), 160);
  sauce.dataType = CSauceRecord::kXBin;
  sauce.tInfo1 = 40;
  EXPECT_EQ(sauce.Width(), 0);  // XBin says its own width
  sauce.present = false;
  sauce.dataType = CSauceRecord::kCharacter;
  EXPECT_EQ(sauce.Width(), 0);
}

TEST(SauceRecordTest, FieldsAreCutToTheirSizesAndPaddedWithSpaces) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.title = std::string(50, 'T');
  const std::vector<std::uint8_t> record = sauce.Encode();
  ASSERT_EQ(record.size(), 129u);
  EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 8), "SAUCE00");
  EXPECT_EQ(std::string(record.begin() + 8, record.begin() + 43), std::string(35, 'T'));
  EXPECT_EQ(std::string(record.begin() + 43, record.begin() + 63), std::string(20, ' '));
  CMemoryFile f(record);
  CSauceRecord back;
  EXPECT_EQ(back.ReadFrom(f), 0u);
  EXPECT_EQ(back.title, std::string(35, 'T'));
  EXPECT_EQ(back.author, "");
}

// The letter spacing and the aspect: reading them, and setting them so that a record
// which said nothing still says nothing when nothing is chosen, and every other flag
// stays as it was.
TEST(SauceRecordDisplayFlagsTest, SpacingAndAspectAreReadAndSetInTheirOwnBits) {
  const struct {
    std::uint8_t before;
    bool nine, legacy;
    std::uint8_t after;
  } cases[] = {
      {0x00, false, false, 0x00},  // nothing said stays unsaid
      {0x00, true, true, 0x0C},
      {0x01, true, false, 0x05},   // iCE kept beside 9 pixels
      {0x04, false, false, 0x02},  // 9 taken back says 8
      {0x02, false, false, 0x02},
      {0x06, false, false, 0x06},  // the reserved value, not 9, is left alone
      {0x08, false, false, 0x10},  // legacy taken back says square
      {0x10, true, true, 0x0C},
      {0xE1, false, true, 0xE9},   // the unused high bits travel unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before));
    CSauceRecord sauce;
    sauce.flags = c.before;
    sauce.SetNinePixel(c.nine);
    sauce.SetLegacyAspect(c.legacy);
    EXPECT_EQ(sauce.flags, c.after);
    EXPECT_EQ(sauce.NinePixel(), c.nine);
    EXPECT_EQ(sauce.LegacyAspect(), c.legacy);
  }
}

}  // namespace
