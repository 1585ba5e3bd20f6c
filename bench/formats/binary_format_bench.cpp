// Save and load of binary pictures through real files in a temporary folder, beside what
// the system itself costs for the same bytes: one read of the whole file from the page
// cache and one write of all its bytes (the goals), and loops of 4 KiB reads and writes
// (the byte stream's own pattern of calls, for comparison), and what mapping the file
// costs before a byte of it is turned (the road not taken: mapped, a load would convert
// in one pass, but the mapping alone costs about what one read does). scripts/bench
// prints the ratios. Sizes run from 16 k to 16 M cells, so the time per cell shows whether it stays
// level.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <stdlib.h>
#include <unistd.h>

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

// The file of that size, written once by the format.
void EnsureFile(int width, int height) {
  const std::string path = FileFor(width, height);
  if (fs::exists(path)) return;
  CScreenMode mode;
  auto source = MakePicture(mode, width, height);
  std::vector<CPicture*> pictures = {source.get()};
  CFile file;
  if (file.Open(path, CFile::modeWrite | CFile::modeCreate)) {
    CBinaryFormat().Save(file, pictures, mode);
    file.Close();
  }
}

void ReadWholeFile(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  EnsureFile(width, height);
  const std::string path = FileFor(width, height);
  std::vector<char> bytes(2 * static_cast<std::size_t>(width) * height);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      state.SkipWithError("cannot read the file");
      if (fd >= 0) ::close(fd);
      break;
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The file mapped read-only and each page touched once, then unmapped: the part of a
// mapped load that a read does not have.
void MapWholeFile(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  EnsureFile(width, height);
  const std::string path = FileFor(width, height);
  const std::size_t size = 2 * static_cast<std::size_t>(width) * height;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    void* map = fd < 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      state.SkipWithError("cannot map the file");
      if (fd >= 0) ::close(fd);
      break;
    }
    const auto* bytes = static_cast<const volatile std::uint8_t*>(map);
    std::uint8_t sum = 0;
    for (std::size_t at = 0; at < size; at += page) sum = static_cast<std::uint8_t>(sum + bytes[at]);
    benchmark::DoNotOptimize(sum);
    ::munmap(map, size);
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The stream's own pattern of system calls: the file in 4 KiB reads.
void ReadLoop4K(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  EnsureFile(width, height);
  const std::string path = FileFor(width, height);
  std::vector<char> bytes(2 * static_cast<std::size_t>(width) * height);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
      state.SkipWithError("cannot open the file");
      break;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      const std::size_t n = std::min<std::size_t>(4096, bytes.size() - at);
      if (::read(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) state.SkipWithError("read failed");
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The same bytes as a save, in one write.
void WriteWholeFile(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::string path = FileFor(width, height) + ".raw";
  std::vector<char> bytes(2 * static_cast<std::size_t>(width) * height, 'x');
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
      state.SkipWithError("cannot create the file");
      break;
    }
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write failed");
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void WriteLoop4K(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::string path = FileFor(width, height) + ".raw";
  std::vector<char> bytes(2 * static_cast<std::size_t>(width) * height, 'x');
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
      state.SkipWithError("cannot create the file");
      break;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      const std::size_t n = std::min<std::size_t>(4096, bytes.size() - at);
      if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) state.SkipWithError("write failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// 16 k, 256 k, 1 M, 4 M and 16 M cells; the whole picture of a new document as well.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({80, 200})->Args({128, 128})->Args({512, 512})->Args({1000, 1000})
      ->Args({2048, 2048})->Args({4096, 4096})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

}  // namespace

BENCHMARK(SaveBinary)->Apply(Sizes);
BENCHMARK(WriteWholeFile)->Apply(Sizes);
BENCHMARK(WriteLoop4K)->Apply(Sizes);
BENCHMARK(LoadBinary)->Apply(Sizes);
BENCHMARK(ReadWholeFile)->Apply(Sizes);
BENCHMARK(ReadLoop4K)->Apply(Sizes);
BENCHMARK(MapWholeFile)->Apply(Sizes);
