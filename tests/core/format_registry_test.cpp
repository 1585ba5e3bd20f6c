// The one list of formats: what the dialogs offer, what --help says, and the files that
// are plainly no picture.

#include "core/format_registry.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/memory_file.h"
#include "support/read_whole_file.h"

namespace {

// The filters are compared as whole strings, so a change in a type's name, its extensions or the
// order of the types shows here.
TEST(FormatRegistry, TheDialogsOfferEveryTypeAndSavingProposesAnsi) {
  EXPECT_EQ(CFormatRegistry::OpenFilter(),
            "All Known Types|*.ans;*.asc;*.nfo;*.diz;*.xb;*.bin;*.obx|"
            "Ansi Files (*.ans;*.asc;*.nfo;*.diz)|*.ans;*.asc;*.nfo;*.diz|XBin Files (*.xb)|*.xb|"
            "Binary Files (*.bin)|*.bin|OBRX Files (*.obx)|*.obx|All Files (*.*)|*.*||");
  // Saving has no entry for all known types, since a file is written as one type.
  EXPECT_EQ(CFormatRegistry::SaveFilter(),
            "Ansi Files (*.ans;*.asc;*.nfo;*.diz)|*.ans;*.asc;*.nfo;*.diz|XBin Files (*.xb)|*.xb|"
            "Binary Files (*.bin)|*.bin|OBRX Files (*.obx)|*.obx|All Files (*.*)|*.*||");
  EXPECT_EQ(CFormatRegistry::DefaultExtension(), "ans");
}

TEST(FormatRegistry, HelpHasALineForEachFormat) {
  const std::string help = CFormatRegistry::HelpLines();
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries()) {
    std::string line = std::string("  ") + e.name;
    const std::size_t at = help.find(line);
    ASSERT_NE(at, std::string::npos) << e.name;
    // Cuts out this format's line, so an extension named only on another line doesn't count. On a
    // last line without a newline the length is huge and substr stops at the end of the text.
    line = help.substr(at, help.find('\n', at) - at);
    for (const std::string& x : e.extensions) EXPECT_NE(line.find(" ." + x), std::string::npos) << line;
    EXPECT_NE(line.find("read and written"), std::string::npos) << line;
  }
  EXPECT_NE(help.find("any other extension is read and written as Binary Files"), std::string::npos) << help;
}

// The user guide's table of picture files names the registry's types, in its order, with
// their extensions.
TEST(FormatRegistry, TheUserGuideTableHasTheRegistrysRows) {
  const std::string text = ReadWholeFile(QUORVEL_TEST_DATA "/../../docs/user-guide.md");
  ASSERT_FALSE(text.empty()) << "docs/user-guide.md";
  // The section runs to the next heading of the same level. That search starts one character
  // further on, or it would find this heading again.
  const std::size_t section = text.find("\n## Picture files\n");
  ASSERT_NE(section, std::string::npos);
  std::stringstream lines(text.substr(section, text.find("\n## ", section + 1) - section));
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) {
    // Passes over the prose and the table's header; a ruler line written as |---| fails the first
    // test too.
    if (line.rfind("| ", 0) != 0 || line.rfind("| type ", 0) == 0) continue;
    // For a row such as "| Binary Files | `.bin` | ...", second is 14: the name is the 12
    // characters from 2, and the extensions start at 17, past the separator.
    const std::size_t second = line.find(" | ", 2);
    std::string row = line.substr(2, second - 2);
    const std::string extensions = line.substr(second + 3, line.find(" | ", second + 3) - second - 3);
    // The iterator keeps a pointer to the regex, so it needs a named object that outlives the
    // loop. The group leaves out the backticks and the dot.
    const std::regex extension("`\\.([a-z]+)`");
    for (auto i = std::sregex_iterator(extensions.begin(), extensions.end(), extension); i != std::sregex_iterator(); ++i)
      row += " " + (*i)[1].str();
    rows.push_back(row);
  }
  std::vector<std::string> registry;
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries()) {
    // Built in the same form as the guide's rows, the name and then each extension after a space,
    // so the two lists compare directly.
    std::string row = e.name;
    for (const std::string& x : e.extensions) row += " " + x;
    registry.push_back(row);
  }
  EXPECT_EQ(rows, registry);
}

// The desktop knows each type by a MIME type of its own; a file that begins as a
// format's files do is read in that format, whatever its name says.
TEST(FormatRegistry, EachTypeHasAMimeTypeOfItsOwnAndIsKnownByItsFirstBytes) {
  std::set<std::string> types;
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries()) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(std::regex_match(e.mimeType, std::regex("(text|image|application)/[a-z0-9.+-]+"))) << e.mimeType;
    EXPECT_TRUE(types.insert(e.mimeType).second) << e.mimeType << " is another type's too";
    EXPECT_LE(e.ownExtensions, e.extensions.size());
    // A type without first bytes of its own can't be told by content, so only its MIME type and
    // extension count are checked.
    if (e.magic.empty()) continue;
    CMemoryFile file(std::vector<std::uint8_t>(e.magic.begin(), e.magic.end()));
    // The file holds nothing but the magic, and the names point to another type or to none.
    // Comparing addresses asks for the registry's own entry, not an equal copy.
    for (const char* path : {"picture.bin", "picture.ans", "picture"})
      EXPECT_EQ(&CFormatRegistry::ForReading(path, file), &e) << path;
  }
  EXPECT_EQ(CFormatRegistry::Binary().name, std::string("Binary Files"));
}

TEST(FormatRegistry, FilesThatArePlainlyNoPictureAreToldByTheirFirstBytes) {
  struct Case {
    std::string bytes;
    const char* looksLike;
  };
  // The strings built with a length keep their zero bytes, where a plain literal would end at the
  // first. "ELF" stands apart because its E would be read as one more hex digit of \x7f.
  const Case cases[] = {
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "a PNG image"},
      {"\xff\xd8\xff\xe0JFIF", "a JPEG image"},
      {"GIF89a..", "a GIF image"},
      {"GIF87a", "a GIF image"},
      {std::string("PK\x03\x04\x14\0", 6), "a ZIP archive"},
      {"%PDF-1.7", "a PDF document"},
      {"\x7f" "ELF\x02\x01", "an ELF program"},
      // What pictures begin with stays theirs to read.
      {"XBIN\x1a\x50\0\x19", ""},
      {"\x1b[0;1;33m", ""},
      {std::string("\xff\xd8", 2), ""},  // too short to be a JPEG: binary cells
      {"GIF8", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    CMemoryFile file(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
    // Starting away from the beginning shows that LooksLike goes back to the first byte by itself.
    // It must also leave the file at 0, so that whoever reads next gets the whole of it.
    file.pos = 3;
    EXPECT_EQ(CFormatRegistry::LooksLike(file), c.looksLike) << c.bytes;
    EXPECT_EQ(file.pos, 0u);
  }
}

}  // namespace
