// Any bytes as an XBin file: the reader refuses with a message or gives a picture of the
// header's size within the cap; a picture written back (compressed) and read again comes
// back cell for cell.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/xbin_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {
constexpr std::int64_t kRoundTripCells = std::int64_t{1} << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CScreenMode mode;
  CMemoryFile file(std::vector<std::uint8_t>(data, data + size));
  std::vector<CPicture*> pictures;
  CXBinFormat reader;
  const BOOL loaded = reader.Load(file, pictures, mode);
  std::unique_ptr<CPicture> picture(pictures.empty() ? nullptr : pictures.front());
  if (pictures.size() > 1) __builtin_trap();
  if (!loaded) {
    if (reader.error.empty() || picture) __builtin_trap();  // refused: a message, no picture
    return 0;
  }
  if (!picture || !picture->grid || !picture->font || !picture->palette) __builtin_trap();
  const CCellGrid& grid = *picture->grid;
  const std::int64_t cells = std::int64_t{grid.width} * grid.height;
  if (grid.width < 1 || grid.height < 1 || cells > CFileFormat::kMaxCells) __builtin_trap();
  if (cells > kRoundTripCells) return 0;

  CXBinFormat writer;
  writer.sauce = reader.sauce;
  CMemoryFile out;
  if (!writer.Save(out, pictures, mode)) __builtin_trap();
  CMemoryFile in(out.data);
  std::vector<CPicture*> again;
  CXBinFormat second;
  if (!second.Load(in, again, mode) || again.size() != 1) __builtin_trap();
  std::unique_ptr<CPicture> back(again.front());
  const CCellGrid& b = *back->grid;
  if (b.width != grid.width || b.height != grid.height) __builtin_trap();
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x)
      if (b.GetCell(x, y) != grid.GetCell(x, y)) __builtin_trap();
  return 0;
}
