#include "serve/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/file_exception.h"
#include "model/row_cell_grid.h"

namespace {

constexpr int kNewPictureRows = 200;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::unique_ptr<CRowCellGrid> LoadPictureFile(const std::string& path, int width, bool* existed,
                                              std::string* error) {
  if (existed != nullptr) *existed = false;
  if (error != nullptr) error->clear();
  if (width <= 0) return nullptr;
  // Without blocking: opening a FIFO would wait for a writer, and a device has no end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) return nullptr;
    return std::make_unique<CRowCellGrid>(width, kNewPictureRows);
  }
  if (existed != nullptr) *existed = true;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error != nullptr) *error = FileErrorMessage(CFileException::notRegularFile, path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return nullptr;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  const std::size_t cells = bytes.size() / 2;  // a trailing odd byte holds no cell
  if (cells == 0) return nullptr;
  const std::size_t rows = (cells + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width);
  if (rows > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  auto grid = std::make_unique<CRowCellGrid>(width, static_cast<int>(rows));
  for (std::size_t i = 0; i < cells; ++i) {
    grid->SetCell(static_cast<int>(i % static_cast<std::size_t>(width)),
                  static_cast<int>(i / static_cast<std::size_t>(width)),
                  MakeCell(bytes[2 * i + 1], bytes[2 * i]));
  }
  return grid;
}

bool SavePictureFile(const std::string& path, const CRowCellGrid& grid) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height) * 2);
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const cell c = grid.GetCell(x, y);
      bytes.push_back(static_cast<std::uint8_t>(c >> 8));    // character
      bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));  // attribute
    }
  }
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The file keeps the mode an existing one had.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  else ::fchmod(fd, 0644);
  const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
