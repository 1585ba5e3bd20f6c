// Any bytes as a binary picture file, loaded into a grid whose size, old cells and width
// question come from an 8-byte header. The loaded grid is compared cell by cell with a
// plain model of the load (pair i of the file lands at column i % W of row i / W, when
// that lies on the grid; everything else keeps its old cell), the width chosen with the
// model of the question, and the saved file byte by byte with the grid. Run with
// -max_len well above 8 KiB so that loads fill and refill the format's 4 KiB buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/binary_format.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "support/memory_file.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr int kAskEveryTime = -1;

// Answers the question with what the header says, and remembers being asked.
class CFuzzPrompt : public CWidthPrompt {
 public:
  WidthAnswer AskWidth(int initialWidth) override {
    ++asked;
    offered = initialWidth;
    return answer;
  }
  WidthAnswer answer{};
  int asked = 0;
  int offered = 0;
};

// One picture for every input: making one loads its font from disk, which would cost
// more than the load under test. Its grid is resized and filled per input instead.
CPicture& StaticPicture() {
  static CScreenMode mode;
  static CPicture* picture = new CPicture(mode, 1, 1);
  return *picture;
}

// The model keeps the cells as the grid keeps its rows (attribute, character) and as the
// file holds them (character, attribute), so that each comparison is a memcmp: comparing
// cell by cell would cost more than the load under test.
void CheckLoaded(const std::vector<std::uint8_t>& bytes, int width, cell oldCell,
                 CBinaryFormat& format, std::vector<CPicture*>& pictures, CScreenMode& mode) {
  const CCellGrid& grid = *pictures.front()->grid;
  const std::size_t w = static_cast<std::size_t>(grid.width), h = static_cast<std::size_t>(grid.height);
  std::vector<std::uint8_t> inRows(2 * w * h), inFile(2 * w * h);
  for (std::size_t i = 0; i < w * h; ++i) {
    inRows[2 * i] = inFile[2 * i + 1] = static_cast<std::uint8_t>(CellAttribute(oldCell));
    inRows[2 * i + 1] = inFile[2 * i] = static_cast<std::uint8_t>(CellCharacter(oldCell));
  }
  // Pair i of the file lands at column i % W of row i / W when that lies on the grid.
  for (std::size_t i = 0; 2 * i + 1 < bytes.size(); ++i) {
    const std::size_t x = i % static_cast<std::size_t>(width);
    const std::size_t y = i / static_cast<std::size_t>(width);
    if (y >= h) break;
    if (x >= w) continue;
    const std::size_t at = 2 * (y * w + x);
    inRows[at] = inFile[at + 1] = bytes[2 * i + 1];
    inRows[at + 1] = inFile[at] = bytes[2 * i];
  }
  const auto& rows = static_cast<const CRowCellGrid&>(grid).rows;
  if (rows.size() != h) __builtin_trap();
  for (std::size_t y = 0; y < h; ++y)
    if (w != 0 && std::memcmp(rows[y].get(), inRows.data() + 2 * w * y, 2 * w) != 0) __builtin_trap();

  // Writing it back gives character then attribute for every cell, row after row.
  CMemoryFile out;
  if (format.Save(out, pictures, mode) != 1) __builtin_trap();
  if (out.data != inFile) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const int seedWidth = 1 + ((data[0] | (data[1] << 8)) % 1024);
  // Small grids keep an input cheap; a wide file width still reads far past 4 KiB.
  const int gridWidth = data[2] % 64;
  const int gridHeight = data[3] % 64;
  const std::uint8_t flags = data[4];
  const int answerWidth = 1 + ((data[5] | (data[6] << 8)) % 65535);
  const std::uint8_t oldAttribute = data[7];
  const std::vector<std::uint8_t> bytes(data + kHeaderBytes, data + size);

  // How the width is settled: fixed in the screen mode, asked with a prompt, or asked
  // with no one to answer.
  const int how = flags % 3;
  CScreenMode mode;
  mode.binaryWidth = how == 0 ? seedWidth : kAskEveryTime;
  CBinaryFormat::lastBinaryWidth = seedWidth;
  CFuzzPrompt prompt;
  prompt.answer = WidthAnswer{(flags & 0x04) != 0, answerWidth, (flags & 0x08) != 0};
  CBinaryFormat format(how == 1 ? &prompt : nullptr);

  // The model of the question.
  int width = seedWidth;
  int modeWidthAfter = mode.binaryWidth;
  if (how == 1 && prompt.answer.ok) {
    width = answerWidth;
    modeWidthAfter = prompt.answer.doNotAskAgain ? answerWidth : kAskEveryTime;
  }

  // An empty list makes the format append a picture of the default size (dearer, so for
  // one input in sixteen); otherwise the shared picture, full of old cells.
  const bool appended = (flags >> 4) == 0xA;
  std::vector<CPicture*> pictures;
  std::unique_ptr<CPicture> owned;
  cell oldCell = kBlankCell;
  if (!appended) {
    CCellGrid& grid = *StaticPicture().grid;
    grid.Resize(gridWidth, gridHeight);
    oldCell = MakeCell(oldAttribute, 0xB1);
    grid.Fill(CellAttribute(oldCell), CellCharacter(oldCell));
    pictures.push_back(&StaticPicture());
  }
  CMemoryFile file(bytes);
  if (format.Load(file, pictures, mode) != 1) __builtin_trap();
  if (appended) {
    if (pictures.size() != 1) __builtin_trap();
    owned.reset(pictures.front());
  }
  const CCellGrid& grid = *pictures.front()->grid;
  if (!appended && (grid.width != gridWidth || grid.height != gridHeight)) __builtin_trap();
  if (appended && (grid.width != mode.defaultColumns || grid.height != mode.defaultRows))
    __builtin_trap();

  if (CBinaryFormat::lastBinaryWidth != width || mode.binaryWidth != modeWidthAfter) __builtin_trap();
  if (prompt.asked != (how == 1 ? 1 : 0)) __builtin_trap();
  if (prompt.asked && prompt.offered != seedWidth) __builtin_trap();

  CheckLoaded(bytes, width, oldCell, format, pictures, mode);
  return 0;
}
