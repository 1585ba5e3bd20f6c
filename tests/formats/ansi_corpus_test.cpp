// The real pictures beside the checkout: each opens at the size its SOURCES.md table
// gives (its SAUCE width or 80, as many rows as it draws), leaves no escape byte in a
// cell, and comes back cell for cell when written as ANSI and read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/file.h"
#include "formats/ansi_text_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

#ifndef QUORVEL_ANSI_CORPUS
#define QUORVEL_ANSI_CORPUS ""
#endif

namespace {

struct CorpusFile {
  std::string name;
  int width = 0;
  int rows = 0;
};

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The rows of the table: file name in the first column, "W x rows" in the seventh.
std::vector<CorpusFile> ReadTable(const std::string& folder) {
  std::vector<CorpusFile> files;
  std::ifstream in(folder + "/SOURCES.md");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> columns;
    std::stringstream row(line.substr(1));
    for (std::string column; std::getline(row, column, '|');) columns.push_back(Trim(column));
    if (columns.size() < 7 || columns[0].size() < 4 || columns[0].substr(columns[0].size() - 4) != ".ans")
      continue;
    CorpusFile f;
    f.name = columns[0];
    if (std::sscanf(columns[6].c_str(), "%dx%d", &f.width, &f.rows) != 2) continue;
    files.push_back(f);
  }
  return files;
}

std::unique_ptr<CPicture> LoadAnsi(CFile& file) {
  CScreenMode mode;
  std::vector<CPicture*> pictures;
  CAnsiTextFormat format;
  EXPECT_EQ(format.Load(file, pictures, mode), 1);
  return std::unique_ptr<CPicture>(pictures.empty() ? nullptr : pictures.front());
}

TEST(AnsiCorpusTest, EveryPictureOpensAsItDrawsAndRoundTrips) {
  const std::string folder = QUORVEL_ANSI_CORPUS;
  if (folder.empty() || !std::filesystem::is_directory(folder))
    GTEST_SKIP() << "no ANSI corpus at '" << folder << "' (set QUORVEL_ANSI_CORPUS)";
  const std::vector<CorpusFile> files = ReadTable(folder);
  ASSERT_FALSE(files.empty()) << "no table in " << folder << "/SOURCES.md";

  for (const CorpusFile& f : files) {
    SCOPED_TRACE(f.name);
    CFile file;
    ASSERT_EQ(file.Open(folder + "/" + f.name, CFile::modeRead), 1);
    const std::unique_ptr<CPicture> picture = LoadAnsi(file);
    ASSERT_NE(picture, nullptr);
    const CCellGrid& grid = *picture->grid;
    EXPECT_EQ(grid.width, f.width);
    EXPECT_EQ(grid.height, f.rows);
    int escapes = 0;
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) escapes += grid.GetCharacter(x, y) == 27;
    EXPECT_EQ(escapes, 0);

    CScreenMode mode;
    std::vector<CPicture*> pictures{picture.get()};
    CAnsiTextFormat writer;
    CMemoryFile saved;
    ASSERT_EQ(writer.Save(saved, pictures, mode), 1);
    CMemoryFile again(saved.data);
    const std::unique_ptr<CPicture> back = LoadAnsi(again);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->grid->width, grid.width);
    ASSERT_EQ(back->grid->height, grid.height);
    int differ = 0;
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) differ += back->grid->GetCell(x, y) != grid.GetCell(x, y);
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
