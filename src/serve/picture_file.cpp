/*
 * Turns a file of bare two-byte cells into a grid and back. Nothing in the file tells its width,
 * so the caller has to supply it, and the row count follows from the length. Loading takes the
 * whole file into memory before it builds the grid; saving lays out all the bytes first and then
 * hands them to a CFileSaver, which is committed, or abandoned when writing throws.
 */
#include "serve/picture_file.h"

#include <cstdint>
#include <vector>

#include "base/file.h"
#include "base/file_exception.h"
#include "base/file_saver.h"
#include "base/regular_file.h"
#include "model/row_cell_grid.h"

namespace {

constexpr int kNewPictureRows = 200;

}  // namespace

std::unique_ptr<CRowCellGrid> LoadPictureFile(const std::string& path, int width, bool* existed,
                                              std::string* error) {
  // Stays false when a file is there but cannot be opened; only a successful open sets it.
  if (existed != nullptr) *existed = false;
  if (error != nullptr) error->clear();
  if (width <= 0) return nullptr;
  CFile file;
  CFileException openError;
  if (!OpenRegularFile(file, path, CFile::modeRead, &openError)) {
    if (openError.m_cause == CFileException::fileNotFound)
      return std::make_unique<CRowCellGrid>(width, kNewPictureRows);
    // Other causes of a failed open also return null, but leave error empty.
    if (error != nullptr && openError.m_cause == CFileException::notRegularFile)
      *error = FileErrorMessage(openError.m_cause, path);
    return nullptr;
  }
  if (existed != nullptr) *existed = true;
  std::vector<std::uint8_t> bytes;
  try {
    std::uint8_t chunk[65536];
    while (const unsigned n = file.Read(chunk, sizeof chunk)) bytes.insert(bytes.end(), chunk, chunk + n);
    file.Close();
  } catch (const CFileException&) {
    return nullptr;
  }
  const std::size_t cells = bytes.size() / 2;  // a trailing odd byte holds no cell
  if (cells == 0) return nullptr;
  // Rounds up: 161 cells at width 80 give (161 + 79) / 80 = 3 rows, the last with a single cell
  // from the file.
  const std::size_t rows = (cells + static_cast<std::size_t>(width) - 1) / static_cast<std::size_t>(width);
  if (rows > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  auto grid = std::make_unique<CRowCellGrid>(width, static_cast<int>(rows));
  for (std::size_t i = 0; i < cells; ++i) {
    // The file has the character first, but it is the cell's high byte, hence the swapped indices;
    // SavePictureFile writes the same order.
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
  CFileSaver saver(path);
  if (!saver.Open(nullptr)) return false;
  try {
    saver.GetFile().Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closed inside the try, so that a close that throws abandons the save instead of reaching
    // Commit.
    saver.GetFile().Close();
  } catch (const CFileException&) {
    saver.Abandon();
    return false;
  }
  return saver.Commit(nullptr);
}
