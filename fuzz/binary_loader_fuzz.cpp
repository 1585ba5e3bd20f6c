// Any bytes as a binary picture file, loaded into a grid whose size, old cells and width
// question come from an 8-byte header. The loaded grid is compared cell by cell with a
// plain model of the load (pair i of the file lands at column i % W of row i / W, when
// that lies on the grid; everything else keeps its old cell), the width chosen with the
// model of the question, and the saved file byte by byte with the grid. Run with
// -max_len well above 8 KiB so that loads fill and refill the format's 4 KiB buffer.
#include <cstddef>
#include <cstdint>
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

// The oracle's own loops carry no coverage instrumentation: they would cost more than the
// code under test, and their branches are not what the fuzzer should chase.
__attribute__((no_sanitize("coverage"))) void CheckLoaded(const std::vector<std::uint8_t>& bytes,
                                                          int width, cell oldCell,
                                                          CBinaryFormat& format,
                                                          std::vector<CPicture*>& pictures,
                                                          CScreenMode& mode) {
  const CCellGrid& grid = *pictures.front()->grid;
  // The load, cell by cell: the file's pairs that land on the grid, old cells elsewhere.
  std::vector<cell> expected(static_cast<std::size_t>(grid.width) * grid.height, oldCell);
  for (std::size_t i = 0; 2 * i + 1 < bytes.size(); ++i) {
    const std::size_t x = i % static_cast<std::size_t>(width);
    const std::size_t y = i / static_cast<std::size_t>(width);
    if (y >= static_cast<std::size_t>(grid.height)) break;
    if (x < static_cast<std::size_t>(grid.width))
      expected[y * grid.width + x] = MakeCell(bytes[2 * i + 1], bytes[2 * i]);
  }
  // Straight from the rows (attribute, character per cell): asking cell by cell would cost
  // more than the load under test.
  const auto& rows = static_cast<const CRowCellGrid&>(grid).rows;
  if (rows.size() != static_cast<std::size_t>(grid.height)) __builtin_trap();
  for (int y = 0; y < grid.height; ++y) {
    const std::uint8_t* row = rows[static_cast<std::size_t>(y)].get();
    const cell* want = expected.data() + static_cast<std::size_t>(y) * grid.width;
    for (int x = 0; x < grid.width; ++x)
      if (MakeCell(row[2 * x], row[2 * x + 1]) != want[x]) __builtin_trap();
  }

  // Writing it back gives character then attribute for every cell, row after row.
  CMemoryFile out;
  if (format.Save(out, pictures, mode) != 1) __builtin_trap();
  if (out.data.size() != 2 * expected.size()) __builtin_trap();
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (out.data[2 * i] != CellCharacter(expected[i]) || out.data[2 * i + 1] != CellAttribute(expected[i]))
      __builtin_trap();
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
