// Any bytes as a binary picture file, loaded at a width and into a grid size taken from
// the first bytes, so that wrapping, dropping and cutting all get exercised; a SAUCE
// record at the end gives the width instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/binary_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  CScreenMode mode;
  mode.binaryWidth = 1 + ((data[0] | (data[1] << 8)) % 300);
  const int gridWidth = data[2] % 100;
  const int gridHeight = data[3] % 100;
  CMemoryFile file(std::vector<std::uint8_t>(data + 4, data + size));

  std::vector<CPicture*> pictures;
  std::unique_ptr<CPicture> owned;
  if (gridWidth || gridHeight) {
    owned = std::make_unique<CPicture>(mode, gridWidth, gridHeight);
    pictures.push_back(owned.get());
  }
  CBinaryFormat format;
  format.Load(file, pictures, mode);
  if (!owned) owned.reset(pictures.front());  // the format appended it
  // Writing it back must give a file of exactly two bytes per cell, and the SAUCE record
  // when the file had one.
  CMemoryFile out;
  format.Save(out, pictures, mode);
  const auto cells = static_cast<std::size_t>(owned->grid->width) * owned->grid->height;
  const std::size_t record = format.sauce.present ? format.sauce.Encode().size() : 0;
  if (out.data.size() != 2 * cells + record) __builtin_trap();
  return 0;
}
