// Save and load of binary pictures through real files in a temporary folder, beside a
// plain memcpy of the same number of bytes, so the cost of the format shows as a ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/file.h"
#include "formats/binary_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace fs = std::filesystem;

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  fs::path path;
};

TempFolder& Folder() {
  static TempFolder folder;
  return folder;
}

// A picture of the given size whose cells are not all alike.
std::unique_ptr<CPicture> MakePicture(CScreenMode& mode, int width, int height) {
  auto picture = std::make_unique<CPicture>(mode, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture->grid->SetCell(x, y, MakeCell(x ^ y, x + y));
  return picture;
}

std::string FileFor(int width, int height) {
  std::string name = std::to_string(width);
  name.append("x").append(std::to_string(height)).append(".bin");
  return (Folder().path / name).string();
}

void SaveBinary(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  CScreenMode mode;
  auto picture = MakePicture(mode, width, height);
  std::vector<CPicture*> pictures = {picture.get()};
  const std::string path = FileFor(width, height);
  CBinaryFormat format;
  for (auto _ : state) {
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate)) {
      state.SkipWithError("cannot create the file");
      break;
    }
    benchmark::DoNotOptimize(format.Save(file, pictures, mode));
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * 2LL * width * height);
}

void LoadBinary(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  CScreenMode mode;
  mode.binaryWidth = width;  // never ask
  const std::string path = FileFor(width, height);
  {
    auto source = MakePicture(mode, width, height);
    std::vector<CPicture*> pictures = {source.get()};
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate)) {
      state.SkipWithError("cannot create the file");
      return;
    }
    CBinaryFormat().Save(file, pictures, mode);
    file.Close();
  }
  auto picture = std::make_unique<CPicture>(mode, width, height);
  std::vector<CPicture*> pictures = {picture.get()};
  CBinaryFormat format;
  for (auto _ : state) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
      state.SkipWithError("cannot open the file");
      break;
    }
    benchmark::DoNotOptimize(format.Load(file, pictures, mode));
    file.Close();
  }
  state.SetBytesProcessed(state.iterations() * 2LL * width * height);
}

void MemcpySameBytes(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(2 * state.range(0) * state.range(1));
  std::vector<char> from(bytes, 'x');
  std::vector<char> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(SaveBinary)->Args({80, 200})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadBinary)->Args({80, 200})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpySameBytes)->Args({80, 200})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);
