// Any bytes as an ANSI text file: the reader must give a picture (never more than the
// cap, at least one row) or refuse with words when the text draws past the cap, and the
// picture written back as ANSI and read again must come back cell for cell, the five
// control characters as their stand-in glyphs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/ansi_text_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {

// Round trips cost a write and a read of every cell; beyond this many the load alone is
// checked, so that inputs that ask for a giant picture do not stall the search.
constexpr std::int64_t kRoundTripCells = std::int64_t{1} << 20;

// Null when the reader refused the text, which it may only do with words.
std::unique_ptr<CPicture> Load(std::vector<std::uint8_t> bytes, CScreenMode& mode, CAnsiTextFormat& format) {
  CMemoryFile file(std::move(bytes));
  std::vector<CPicture*> pictures;
  const BOOL loaded = format.Load(file, pictures, mode);
  std::unique_ptr<CPicture> picture(pictures.empty() ? nullptr : pictures.front());
  for (std::size_t i = 1; i < pictures.size(); ++i) delete pictures[i];
  if (!loaded) {
    if (format.error.empty()) __builtin_trap();
    return nullptr;
  }
  if (pictures.size() != 1 || !picture || !picture->grid) __builtin_trap();
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CScreenMode mode;
  CAnsiTextFormat reader;
  std::unique_ptr<CPicture> picture = Load(std::vector<std::uint8_t>(data, data + size), mode, reader);
  if (!picture) return 0;
  const CCellGrid& grid = *picture->grid;
  const std::int64_t cells = std::int64_t{grid.width} * grid.height;
  if (grid.width < 1 || grid.height < 1 || cells > CFileFormat::kMaxCells) __builtin_trap();
  if (cells > kRoundTripCells) return 0;

  CAnsiTextFormat writer;
  writer.sauce = reader.sauce;
  std::vector<CPicture*> pictures{picture.get()};
  CMemoryFile out;
  if (!writer.Save(out, pictures, mode)) __builtin_trap();
  CAnsiTextFormat again;
  std::unique_ptr<CPicture> back = Load(out.data, mode, again);
  if (!back) __builtin_trap();  // what was read fits, so its own text must too
  const CCellGrid& b = *back->grid;
  if (b.width != grid.width || b.height != grid.height) __builtin_trap();
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const cell v = grid.GetCell(x, y);
      const std::uint8_t standIn = CAnsiTextFormat::StandIn(static_cast<std::uint8_t>(CellCharacter(v)));
      const cell expected = standIn ? MakeCell(CellAttribute(v), standIn) : v;
      if (b.GetCell(x, y) != expected) __builtin_trap();
    }
  return 0;
}
