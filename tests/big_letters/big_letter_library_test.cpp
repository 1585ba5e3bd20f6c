// The fonts of a folder: every .tdf file in it, every font of each, by name; what cannot
// be read is said and the rest still listed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "big_letters/big_letter_library.h"
#include "support/tdf_writer.h"
#include "support/temp_dir.h"

namespace {

using Kind = CTdfFont::Kind;

// Each font gets a single letter, A, and the fonts keep the order of the names given, so any
// sorting seen later is the library's.
std::vector<unsigned char> FontFile(const std::vector<std::string>& names) {
  std::vector<CTdfWriter::Font> fonts;
  for (const std::string& name : names) fonts.push_back({name, Kind::kBlock, 1, {{'A', {"a"}}}});
  const std::vector<std::uint8_t> bytes = CTdfWriter::Write(fonts);
  return {bytes.begin(), bytes.end()};
}

TEST(BigLetterLibrary, ListsEveryFontOfEveryFontFileInTheFolderByName) {
  CTempDir dir;
  // Zebra is written before Apple, and b.tdf holds names on both sides of mango, so neither the
  // order in a file nor a file-by-file listing gives the expected result.
  dir.Write("b.tdf", FontFile({"zebra", "Apple"}));
  dir.Write("A.TDF", FontFile({"mango"}));
  // A valid font under another suffix is passed over without a problem being noted, as is the one
  // in the subfolder.
  dir.Write("notes.txt", FontFile({"NOT A FONT FILE"}));
  dir.Write("broken.tdf", {'h', 'e', 'l', 'l', 'o'});
  std::filesystem::create_directory(dir.Path("deeper"));
  dir.Write("deeper/c.tdf", FontFile({"hidden"}));
  // Opening a pipe that has no writer for reading would normally block, so the load must turn it
  // away by its kind.
  ASSERT_EQ(mkfifo(dir.Path("pipe.tdf").c_str(), 0600), 0);

  CBigLetterLibrary library;
  // Two unreadable files do not make the load fail; they only add to the problems.
  ASSERT_TRUE(library.Load(dir.Root().string()));
  std::vector<std::string> listed;
  for (const CBigLetterLibrary::Entry& e : library.Fonts()) listed.push_back(e.font.Name() + " in " + e.file);
  EXPECT_EQ(listed, (std::vector<std::string>{"Apple in b.tdf", "mango in A.TDF", "zebra in b.tdf"}));
  ASSERT_EQ(library.Problems().size(), 2u);
  EXPECT_EQ(library.Problems()[0].rfind("broken.tdf: it is not a TheDraw font file", 0), 0u) << library.Problems()[0];
  EXPECT_EQ(library.Problems()[1], "pipe.tdf: it is not a regular file, so it was not read.");

  // Loading again forgets what was there.
  ASSERT_FALSE(library.Load(dir.Path("nowhere")));
  // A failed load empties the list too, and the two earlier problems give way to one.
  EXPECT_TRUE(library.Fonts().empty());
  ASSERT_EQ(library.Problems().size(), 1u);
  EXPECT_NE(library.Problems()[0].find("cannot be read"), std::string::npos);
}

}  // namespace
