// docs/protocol.md describes the records the record table defines: its two tables name
// every original and every extension record, with its tag or kind, in the table's order.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "records/record_table.h"
#include "support/read_whole_file.h"

namespace {

// "number name" for every row "| number | `NAME` |" of the section headed heading.
std::vector<std::string> RowsOf(const std::string& text, const std::string& heading) {
  const std::size_t from = text.find("\n## " + heading + "\n");
  if (from == std::string::npos) return {"no section " + heading};
  const std::string section = text.substr(from, text.find("\n## ", from + 1) - from);
  std::vector<std::string> rows;
  const std::regex row(R"(\n\| (\d+) \| `([A-Z_]+)` \|)");
  for (auto i = std::sregex_iterator(section.begin(), section.end(), row); i != std::sregex_iterator(); ++i)
    rows.push_back((*i)[1].str() + " " + (*i)[2].str());
  return rows;
}

TEST(ProtocolDocument, ItsTablesNameEveryRecordOfTheRecordTable) {
  const std::string text = ReadWholeFile(QUORVEL_TEST_DATA "/../../docs/protocol.md");
  ASSERT_FALSE(text.empty()) << "docs/protocol.md";
  std::vector<std::string> original, extension;
  for (const CRecordLayout& r : kRecordLayouts) original.push_back(std::to_string(r.tag) + " " + r.name);
  for (const CExtensionLayout& e : kExtensionLayouts) extension.push_back(std::to_string(e.kind) + " " + e.name);
  EXPECT_EQ(RowsOf(text, "The records"), original);
  EXPECT_EQ(RowsOf(text, "The wire extension"), extension);
}

}  // namespace
