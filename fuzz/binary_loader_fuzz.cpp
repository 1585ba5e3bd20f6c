// Any bytes as a binary picture file, its width question settled by an 8-byte header (a
// SAUCE record at the end gives the width instead, with no question). The picture takes
// the file's size; the loaded grid is compared with a plain model of the load (pair i of
// the data lands at column i % W of row i / W, every other cell blank), the width chosen
// with the model of the question, and the saved file byte by byte with the grid and the
// record. Run with -max_len well above 8 KiB so that loads fill and refill the format's
// 4 KiB buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/binary_format.h"
#include "formats/sauce_record.h"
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
void CheckLoaded(const std::vector<std::uint8_t>& bytes, std::uint64_t dataBytes, CBinaryFormat& format,
                 std::vector<CPicture*>& pictures, CScreenMode& mode) {
  const CCellGrid& grid = *pictures.front()->grid;
  const std::size_t w = static_cast<std::size_t>(grid.width), h = static_cast<std::size_t>(grid.height);
  std::vector<std::uint8_t> inRows(2 * w * h), inFile(2 * w * h);
  for (std::size_t i = 0; i < w * h; ++i) {
    inRows[2 * i] = inFile[2 * i + 1] = static_cast<std::uint8_t>(kBlankAttribute);
    inRows[2 * i + 1] = inFile[2 * i] = static_cast<std::uint8_t>(kBlankCharacter);
  }
  // Pair i of the data lands at column i % W of row i / W; a trailing odd byte is none.
  for (std::size_t i = 0; 2 * i + 1 < dataBytes; ++i) {
    const std::size_t at = 2 * i;
    if (at >= inRows.size()) __builtin_trap();  // the picture is smaller than the file
    inRows[at] = inFile[at + 1] = bytes[2 * i + 1];
    inRows[at + 1] = inFile[at] = bytes[2 * i];
  }
  const auto& rows = static_cast<const CRowCellGrid&>(grid).rows;
  if (rows.size() != h) __builtin_trap();
  for (std::size_t y = 0; y < h; ++y)
    if (w != 0 && std::memcmp(rows[y].get(), inRows.data() + 2 * w * y, 2 * w) != 0) __builtin_trap();

  // Writing it back gives character then attribute for every cell, row after row, then
  // the record when the file had one.
  CMemoryFile out;
  if (format.Save(out, pictures, mode) != 1) __builtin_trap();
  const std::size_t record = format.sauce.present ? format.sauce.Encode().size() : 0;
  if (out.data.size() != inFile.size() + record) __builtin_trap();
  if (!std::equal(inFile.begin(), inFile.end(), out.data.begin())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const int seedWidth = 1 + ((data[0] | (data[1] << 8)) % 1024);
  // The shared picture's size before the load: it must not survive it.
  const int oldWidth = data[2] % 64;
  const int oldHeight = data[3] % 64;
  const std::uint8_t flags = data[4];
  const int answerWidth = 1 + ((data[5] | (data[6] << 8)) % 65535);
  const std::uint8_t oldAttribute = data[7];
  const std::vector<std::uint8_t> bytes(data + kHeaderBytes, data + size);

  // What the record at the end says, read apart (the record's reader has a target of its
  // own): how many bytes are cells, and the width that needs no question.
  CSauceRecord probe;
  CMemoryFile probeFile(bytes);
  const std::uint64_t dataBytes = probe.ReadFrom(probeFile);
  const int sauceWidth = probe.Width();

  // How the width is settled: fixed in the screen mode, asked with a prompt, or asked
  // with no one to answer.
  const int how = flags % 3;
  CScreenMode mode;
  mode.binaryWidth = how == 0 ? seedWidth : kAskEveryTime;
  CBinaryFormat::lastBinaryWidth = seedWidth;
  CFuzzPrompt prompt;
  prompt.answer = WidthAnswer{(flags & 0x04) != 0, answerWidth, (flags & 0x08) != 0};
  CBinaryFormat format(how == 1 ? &prompt : nullptr);

  // The model of the question, and of the picture's size.
  int width = seedWidth;
  int modeWidthAfter = mode.binaryWidth;
  if (sauceWidth <= 0 && how == 1 && prompt.answer.ok) {
    width = answerWidth;
    modeWidthAfter = prompt.answer.doNotAskAgain ? answerWidth : kAskEveryTime;
  }
  const std::int64_t rowLength = sauceWidth > 0 ? sauceWidth : width;
  const std::int64_t cells = static_cast<std::int64_t>(dataBytes / 2);
  const std::int64_t rows = std::max<std::int64_t>(1, (cells + rowLength - 1) / rowLength);
  const bool refused = rows * rowLength > CFileFormat::kMaxCells;

  // An empty list makes the format append a picture (dearer, so for one input in
  // sixteen); otherwise the shared picture, full of old cells.
  const bool appended = (flags >> 4) == 0xA;
  std::vector<CPicture*> pictures;
  std::unique_ptr<CPicture> owned;
  if (!appended) {
    CCellGrid& grid = *StaticPicture().grid;
    grid.Resize(oldWidth, oldHeight);
    grid.Fill(oldAttribute, 0xB1);
    pictures.push_back(&StaticPicture());
  }
  CMemoryFile file(bytes);
  const BOOL loaded = format.Load(file, pictures, mode);
  if (refused) {
    // Nothing is made or changed, and the format says why.
    if (loaded != 0 || format.error.empty()) __builtin_trap();
    if (appended != pictures.empty()) __builtin_trap();
    if (!appended) {
      const CCellGrid& grid = *pictures.front()->grid;
      if (grid.width != oldWidth || grid.height != oldHeight) __builtin_trap();
    }
    return 0;
  }
  if (loaded != 1 || pictures.size() != 1) __builtin_trap();
  if (appended) owned.reset(pictures.front());
  const CCellGrid& grid = *pictures.front()->grid;
  if (grid.width != rowLength || grid.height != rows) __builtin_trap();

  if (CBinaryFormat::lastBinaryWidth != width || mode.binaryWidth != modeWidthAfter) __builtin_trap();
  if (prompt.asked != (sauceWidth <= 0 && how == 1 ? 1 : 0)) __builtin_trap();
  if (prompt.asked && prompt.offered != seedWidth) __builtin_trap();

  CheckLoaded(bytes, dataBytes, format, pictures, mode);
  return 0;
}
