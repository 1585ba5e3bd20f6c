// The files that tell the desktop which picture types the program opens, as the build
// fills them in from the format registry: the desktop entry, the metainfo, the
// shared-mime-info types and the manual page each give every type, and nothing is left
// unfilled.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/format_registry.h"

namespace {

using Entry = CFormatRegistry::Entry;

std::string Built(const std::string& name) {
  std::ifstream in(QUORVEL_APP_BUILD_DIR "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// The bytes a shared-mime-info string value stands for.
std::string Unescaped(const std::string& value) {
  std::string bytes;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      bytes += value[i];
    } else if (value[i + 1] == 'x' && i + 3 < value.size()) {
      bytes += static_cast<char>(std::stoi(value.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += value[++i];
    }
  }
  return bytes;
}

// Plain binary cells aside: ".bin" names much else, and the program must not become the
// application of every such file.
TEST(FormatFiles, TheDesktopEntryAndTheMetainfoOpenEveryTypeTheProgramReadsButPlainCells) {
  std::string list;
  std::vector<std::string> types;
  for (const Entry& e : CFormatRegistry::Entries()) {
    if (!e.reads || &e == &CFormatRegistry::Binary()) continue;
    list += std::string(e.mimeType) + ";";
    types.push_back(e.mimeType);
  }
  EXPECT_EQ(Matches(Built("quorvel.desktop"), "\nMimeType=([^\n]*)\n"), std::vector<std::string>{list});
  EXPECT_EQ(Matches(Built("io.quorvel.Quorvel.metainfo.xml"), "<mediatype>([^<]*)</mediatype>"), types);
}

// Each type's globs are its extensions, those other kinds of file share weighed low (plain
// binary cells' lowest: their name alone says least), and a format whose files begin with
// known bytes is known by them too.
TEST(FormatFiles, TheMimeTypesHaveTheRegistrysExtensionsAndMagic) {
  const std::string info = Built("quorvel-mime.xml");
  std::map<std::string, std::string> blocks;
  const std::regex block(R"#(<mime-type type="([^"]+)">([\s\S]*?)</mime-type>)#");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), block); it != std::sregex_iterator(); ++it)
    blocks[(*it)[1].str()] = (*it)[2].str();
  std::size_t reading = 0;
  for (const Entry& e : CFormatRegistry::Entries()) {
    if (!e.reads) continue;
    ++reading;
    SCOPED_TRACE(e.mimeType);
    ASSERT_EQ(blocks.count(e.mimeType), 1u);
    const std::string& body = blocks[e.mimeType];
    std::vector<std::string> globs;
    for (std::size_t i = 0; i < e.extensions.size(); ++i)
      globs.push_back("*." + e.extensions[i] +
                      (&e == &CFormatRegistry::Binary() ? " 10" : i < e.ownExtensions ? "" : " 40"));
    std::vector<std::string> shown;
    const std::regex glob(R"#(<glob pattern="([^"]+)"(?: weight="(\d+)")?/>)#");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), glob); it != std::sregex_iterator(); ++it)
      shown.push_back((*it)[1].str() + ((*it)[2].matched ? " " + (*it)[2].str() : ""));
    EXPECT_EQ(shown, globs);
    EXPECT_EQ(Matches(body, "<comment>([^<]*)</comment>"), std::vector<std::string>{e.description});
    const std::vector<std::string> magic = Matches(body, R"#(<match type="string" offset="0" value="([^"]*)"/>)#");
    if (e.magic.empty()) {
      EXPECT_TRUE(magic.empty());
    } else {
      ASSERT_EQ(magic.size(), 1u);
      EXPECT_EQ(Unescaped(magic[0]), std::string(e.magic));
    }
  }
  EXPECT_EQ(blocks.size(), reading);
}

TEST(FormatFiles, TheManualPageListsEveryTypeWithItsExtensions) {
  const std::string page = Built("quorvel.1");
  const std::size_t from = page.find("\n.SH PICTURE FILES\n");
  ASSERT_NE(from, std::string::npos);
  const std::string section = page.substr(from, page.find("\n.SH ", from + 1) - from);
  for (const Entry& e : CFormatRegistry::Entries()) {
    const std::size_t at = section.find("\n.TP\n\\fB" + std::string(e.name) + "\\fR\n");
    ASSERT_NE(at, std::string::npos) << e.name;
    const std::size_t line = section.find('\n', at + 5) + 1;
    const std::string listed = section.substr(line, section.find('\n', line) - line);
    for (const std::string& x : e.extensions)
      EXPECT_NE(listed.find("." + x), std::string::npos) << listed;
  }
  EXPECT_NE(section.find("read and written as " + std::string(CFormatRegistry::Binary().name)), std::string::npos);
}

TEST(FormatFiles, NothingIsLeftToFillIn) {
  for (const char* name : {"quorvel.desktop", "quorvel-mime.xml", "io.quorvel.Quorvel.metainfo.xml", "quorvel.1"})
    EXPECT_EQ(Built(name).find('@'), std::string::npos) << name;
}

}  // namespace
