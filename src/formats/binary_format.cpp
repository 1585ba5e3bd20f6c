#include "formats/binary_format.h"

#include <algorithm>
#include <memory>

#include "base/file.h"
#include "formats/byte_stream.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {
constexpr int kBufferSize = 4096;
constexpr int kAskEveryTime = -1;
}  // namespace

std::int32_t CBinaryFormat::lastBinaryWidth = 80;

CBinaryFormat::CBinaryFormat(CWidthPrompt* prompt) : CFileFormat("Ansi", 4), m_pPrompt(prompt) {}

CBinaryFormat::~CBinaryFormat() = default;

BOOL CBinaryFormat::Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode&) {
  CByteStream stream(file, kBufferSize);
  if (pictures.empty() || !pictures.front() || !pictures.front()->grid) return 0;
  const CCellGrid& grid = *pictures.front()->grid;
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) {
      const cell v = grid.GetCell(x, y);
      if (!stream.WriteByte(static_cast<std::uint8_t>(CellCharacter(v))) ||
          !stream.WriteByte(static_cast<std::uint8_t>(CellAttribute(v))))
        return 0;
    }
  }
  // A plain file stays plain: the record goes only where the file had one or the user
  // filled one in.
  if (sauce.present) {
    CSauceRecord record = sauce;
    record.dataType = CSauceRecord::kBinaryText;
    // Binary text keeps half the width; an odd width cannot be said, and no width is
    // better than a wrong one.
    record.fileType = grid.width % 2 == 0 && grid.width <= 510 ? static_cast<std::uint8_t>(grid.width / 2) : 0;
    record.fileSize = static_cast<std::uint32_t>(2 * std::int64_t{grid.width} * grid.height);
    for (std::uint8_t b : record.Encode())
      if (!stream.WriteByte(b)) return 0;
  }
  // The last buffer is written here rather than by the destructor, so that its failure
  // reaches the caller instead of passing for success.
  stream.Sync();
  return 1;
}

void CBinaryFormat::ChooseWidth(CScreenMode& screenMode) {
  if (screenMode.binaryWidth != kAskEveryTime) {
    lastBinaryWidth = screenMode.binaryWidth;
    return;
  }
  if (!m_pPrompt) return;  // no one to ask: as if cancelled
  const WidthAnswer answer = m_pPrompt->AskWidth(lastBinaryWidth);
  if (!answer.ok) return;  // Cancel keeps the previous width and still loads
  lastBinaryWidth = answer.width;
  screenMode.binaryWidth = answer.doNotAskAgain ? answer.width : kAskEveryTime;
}

BOOL CBinaryFormat::Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) {
  error.clear();
  note.clear();
  // A SAUCE record at the end is no part of the cells, and its width needs no question.
  const std::uint64_t dataBytes = sauce.ReadFrom(file);
  CByteStream stream(file, kBufferSize);
  if (std::uint64_t(stream.dataEnd) > dataBytes) stream.dataEnd = static_cast<std::int32_t>(dataBytes);
  int rowLength = sauce.Width();
  if (rowLength <= 0) {
    ChooseWidth(screenMode);
    rowLength = lastBinaryWidth;
  }
  if (rowLength <= 0) rowLength = 80;

  // The picture takes the file's size: a last partial row counts, and even an empty file
  // gives one row, so that the picture is never without cells.
  const std::int64_t cells = std::int64_t{stream.dataEnd} / 2;
  const std::int64_t rows = std::max<std::int64_t>(1, (cells + rowLength - 1) / rowLength);
  if (rows * rowLength > kMaxCells) return RefuseSize(file, rowLength, rows, error);
  if (pictures.empty()) {
    auto picture = std::make_unique<CPicture>(screenMode, rowLength, static_cast<int>(rows));
    pictures.push_back(picture.get());
    picture.release();
  } else if (pictures.front() && pictures.front()->grid) {
    pictures.front()->grid->Resize(rowLength, static_cast<int>(rows));
  }
  if (!pictures.front() || !pictures.front()->grid) return 1;
  CCellGrid& grid = *pictures.front()->grid;

  int x = 0;
  int y = 0;
  while (!stream.endOfData && y < grid.height) {
    const std::uint8_t character = stream.ReadByte();
    // A pair cut short by the end of the file (or an empty file) has no attribute in
    // the file; storing it would invent one.
    if (stream.endOfData) break;
    const std::uint8_t attribute = stream.ReadByte();
    if (x < grid.width) grid.SetCell(x, y, MakeCell(attribute, character));
    if (++x >= rowLength) {
      x = 0;
      ++y;
    }
  }
  return 1;
}
