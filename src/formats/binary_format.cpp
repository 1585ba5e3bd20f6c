#include "formats/binary_format.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/file.h"
#include "formats/byte_stream.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/row_cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {
constexpr int kBufferSize = 4096;
constexpr int kAskEveryTime = -1;

// Exchanges the two bytes of every 16-bit pair: file pairs (character, attribute) become
// row bytes (attribute, character) and back. Sixteen bytes at a time as eight 16-bit
// lanes, each turned by 8 bits: the compiler's vector form of it on any target.
void SwapPairs(void* to, const void* from, std::size_t pairs) {
  using Lanes = std::uint16_t __attribute__((vector_size(16)));
  auto* out = static_cast<std::uint8_t*>(to);
  const auto* in = static_cast<const std::uint8_t*>(from);
  std::size_t i = 0;
  for (; i + 8 <= pairs; i += 8) {
    Lanes v;
    std::memcpy(&v, in + 2 * i, 16);
    v = static_cast<Lanes>((v << 8) | (v >> 8));
    std::memcpy(out + 2 * i, &v, 16);
  }
  for (; i < pairs; ++i) {
    const std::uint8_t first = in[2 * i];
    out[2 * i] = in[2 * i + 1];
    out[2 * i + 1] = first;
  }
}

}  // namespace

std::int32_t CBinaryFormat::lastBinaryWidth = 80;

CBinaryFormat::CBinaryFormat(CWidthPrompt* prompt) : CFileFormat("Ansi", 4), m_pPrompt(prompt) {}

CBinaryFormat::~CBinaryFormat() = default;

BOOL CBinaryFormat::Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode&) {
  fileError = CFileException();
  CByteStream stream(file, kBufferSize, &fileError);
  if (pictures.empty() || !pictures.front() || !pictures.front()->grid) return 0;
  const CCellGrid& grid = *pictures.front()->grid;
  if (!SaveRows(stream, grid)) return 0;
  // A plain file stays plain: the record goes only where the file had one or the user
  // filled one in.
  if (sauce.present) {
    CSauceRecord record = sauce;
    record.dataType = CSauceRecord::kBinaryText;
    // Binary text keeps half the width; an odd width cannot be said, and no width is
    // better than a wrong one.
    record.fileType = grid.width % 2 == 0 && grid.width <= 510 ? static_cast<std::uint8_t>(grid.width / 2) : 0;
    record.fileSize = static_cast<std::uint32_t>(2 * std::int64_t{grid.width} * grid.height);
    record.SetNonBlink(pictures.front()->iceColours);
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
  fileError = CFileException();
  CByteStream stream(file, kBufferSize, &fileError);
  stream.EndDataAt(dataBytes);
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
  // Raw cells say nothing of the mode: they blink unless a record says otherwise.
  pictures.front()->iceColours = sauce.present && sauce.NonBlink();
  CCellGrid& grid = *pictures.front()->grid;

  LoadRows(stream, grid, rowLength);
  return 1;
}

BOOL CBinaryFormat::SaveRows(CByteStream& stream, const CCellGrid& grid) {
  if (grid.width <= 0) return 1;
  const auto width = static_cast<std::size_t>(grid.width);
  const auto* plain = CRowCellGrid::IsPlain(grid) ? static_cast<const CRowCellGrid*>(&grid) : nullptr;
  std::vector<cell> cells(plain ? 0 : width);
  std::vector<std::uint8_t> bytes(2 * width);
  for (int y = 0; y < grid.height; ++y) {
    // Character first in the file; attribute first in a row of the grid and in a cell.
    if (plain) {
      SwapPairs(bytes.data(), plain->RowBytes(y), width);
    } else {
      grid.GetRow(0, y, cells.data(), grid.width);
      for (std::size_t x = 0; x < width; ++x) {
        bytes[2 * x] = static_cast<std::uint8_t>(CellCharacter(cells[x]));
        bytes[2 * x + 1] = static_cast<std::uint8_t>(CellAttribute(cells[x]));
      }
    }
    if (!stream.WriteBytes(bytes.data(), bytes.size())) return 0;
  }
  return 1;
}

void CBinaryFormat::LoadRows(CByteStream& stream, CCellGrid& grid, int rowLength) {
  // A row length below 1 puts each cell at the start of the next row, as 1 does.
  const std::int64_t fileRow = std::max(rowLength, 1);
  const std::int64_t kept = std::min<std::int64_t>(fileRow, std::max(grid.width, 0));
  auto* plain = CRowCellGrid::IsPlain(grid) ? static_cast<CRowCellGrid*>(&grid) : nullptr;
  std::vector<std::uint8_t> bytes(
      2 * static_cast<std::size_t>(std::min<std::int64_t>(fileRow, kBufferSize)));
  const auto chunk = static_cast<std::int64_t>(bytes.size() / 2);
  for (int y = 0; y < grid.height && !stream.endOfData; ++y) {
    // The file row's first cells land in the grid row; a pair cut short by the end of
    // the file (or an empty file) has no attribute in the file and is not stored.
    std::int64_t stored = 0;
    while (stored < kept && !stream.endOfData) {
      const std::size_t want = 2 * static_cast<std::size_t>(std::min(kept - stored, chunk));
      const std::size_t got = stream.ReadBytes(bytes.data(), want);
      const std::size_t pairs = got / 2;
      if (plain) {
        // The grid's own row bytes, straight from the file's pairs.
        SwapPairs(plain->RowBytes(y) + 2 * stored, bytes.data(), pairs);
      } else {
        // Any other grid gets its cells through its own SetCell, as before.
        for (std::size_t i = 0; i < pairs; ++i)
          grid.SetCell(static_cast<int>(stored + static_cast<std::int64_t>(i)), y,
                       MakeCell(bytes[2 * i + 1], bytes[2 * i]));
      }
      stored += static_cast<std::int64_t>(pairs);
      if (got < want) break;
    }
    // The rest of the file row lies beyond the grid's width: read and dropped.
    for (std::int64_t skip = 2 * (fileRow - kept); skip > 0 && !stream.endOfData;) {
      const std::size_t part =
          static_cast<std::size_t>(std::min<std::int64_t>(skip, static_cast<std::int64_t>(bytes.size())));
      const std::size_t got = stream.ReadBytes(bytes.data(), part);
      skip -= static_cast<std::int64_t>(got);
      if (got < part) break;
    }
  }
}
