#include "formats/binary_format.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "base/file.h"
#include "formats/byte_stream.h"
#include "formats/width_prompt.h"
#include "model/cell_grid.h"
#include "model/row_cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {
// Whole-file reads and writes move the cells in runs of this many bytes: few enough
// calls of the file to cost what one does, little enough memory to stay in the cache.
constexpr std::size_t kRunBytes = std::size_t{256} << 10;
constexpr int kAskEveryTime = -1;

// Vectors whose byte pairs are exchanged in one step each.
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));
#if defined(__x86_64__)
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Bytes64 = std::uint8_t __attribute__((vector_size(64)));
#endif

// Exchanges the bytes of the pairs in whole vectors of Bytes, each by one byte shuffle
// (index... counts the vector's bytes); returns how many pairs it did, the rest being
// less than a vector. Inlined, it is built for the instructions of its caller.
template <class Bytes, std::size_t... index>
[[gnu::always_inline]] inline std::size_t ShufflePairs(std::uint8_t* out, const std::uint8_t* in, std::size_t pairs,
                                                       std::index_sequence<index...>) {
  constexpr std::size_t kPairs = sizeof(Bytes) / 2;
  std::size_t i = 0;
  for (; i + kPairs <= pairs; i += kPairs) {
    Bytes v;
    std::memcpy(&v, in + 2 * i, sizeof v);
    v = __builtin_shufflevector(v, v, (index ^ 1)...);
    std::memcpy(out + 2 * i, &v, sizeof v);
  }
  return i;
}

// The same where no byte shuffle is taken (x86 before AVX2, other processors): each
// 16-bit lane turned by 8 bits, which every vector unit does well.
std::size_t ShiftPairs(std::uint8_t* out, const std::uint8_t* in, std::size_t pairs) {
  constexpr std::size_t kPairs = sizeof(Lanes16) / 2;
  std::size_t i = 0;
  for (; i + kPairs <= pairs; i += kPairs) {
    Lanes16 v;
    std::memcpy(&v, in + 2 * i, sizeof v);
    v = static_cast<Lanes16>((v << 8) | (v >> 8));
    std::memcpy(out + 2 * i, &v, sizeof v);
  }
  return i;
}

#if defined(__x86_64__)
// The widest vectors first, then narrower ones for what is left of a row.
[[gnu::target("avx512f,avx512bw")]] std::size_t ShufflePairs64(std::uint8_t* out, const std::uint8_t* in,
                                                               std::size_t pairs) {
  std::size_t i = ShufflePairs<Bytes64>(out, in, pairs, std::make_index_sequence<64>());
  i += ShufflePairs<Bytes32>(out + 2 * i, in + 2 * i, pairs - i, std::make_index_sequence<32>());
  return i + ShufflePairs<Bytes16>(out + 2 * i, in + 2 * i, pairs - i, std::make_index_sequence<16>());
}

[[gnu::target("avx2")]] std::size_t ShufflePairs32(std::uint8_t* out, const std::uint8_t* in, std::size_t pairs) {
  const std::size_t i = ShufflePairs<Bytes32>(out, in, pairs, std::make_index_sequence<32>());
  return i + ShufflePairs<Bytes16>(out + 2 * i, in + 2 * i, pairs - i, std::make_index_sequence<16>());
}
#endif

// Exchanges the two bytes of every 16-bit pair: file pairs (character, attribute) become
// row bytes (attribute, character) and back; from and to may be the same. Whole-file
// loads and saves spend most of their time here, so it takes the widest byte shuffle the
// processor has: one instruction a vector, where shifting 16-bit lanes both ways and
// joining them took three and kept the loop bound by arithmetic rather than by memory.
void SwapPairs(void* to, const void* from, std::size_t pairs) {
  auto* out = static_cast<std::uint8_t*>(to);
  const auto* in = static_cast<const std::uint8_t*>(from);
#if defined(__x86_64__)
  static const int vectorBytes = __builtin_cpu_supports("avx512bw") ? 64 : __builtin_cpu_supports("avx2") ? 32 : 16;
  std::size_t i = vectorBytes == 64 ? ShufflePairs64(out, in, pairs)
                  : vectorBytes == 32 ? ShufflePairs32(out, in, pairs)
                                      : ShiftPairs(out, in, pairs);
#else
  std::size_t i = ShiftPairs(out, in, pairs);
#endif
  for (; i < pairs; ++i) {
    const std::uint8_t first = in[2 * i];
    out[2 * i] = in[2 * i + 1];
    out[2 * i + 1] = first;
  }
}

}  // namespace

std::int32_t CBinaryFormat::lastBinaryWidth = 80;

CBinaryFormat::CBinaryFormat(CWidthPrompt* prompt) : CDescribedFormat("Ansi", 4), m_pPrompt(prompt) {}

CBinaryFormat::~CBinaryFormat() = default;

BOOL CBinaryFormat::SaveData(CByteStream& out, const CPicture& picture) {
  const CCellGrid& grid = *picture.grid;
  if (!SaveRows(out, grid)) return 0;
  // A plain file stays plain: the record goes only where the file had one or the user
  // filled one in.
  if (!sauce.present) return 1;
  CSauceRecord record = sauce;
  record.dataType = CSauceRecord::kBinaryText;
  // The size comes from the picture, never from what the record said before (a file
  // converted or cropped carries another's). Binary text keeps half the width in
  // FileType; a width that cannot be said there (odd, or past 510) goes in TInfo1 with
  // the height in TInfo2, where readers of the type look for nothing and Load finds it.
  const bool halfWidth = grid.width % 2 == 0 && grid.width <= 510;
  record.fileType = halfWidth ? static_cast<std::uint8_t>(grid.width / 2) : 0;
  record.tInfo1 = halfWidth || grid.width > 0xFFFF ? 0 : static_cast<std::uint16_t>(grid.width);
  record.tInfo2 = record.tInfo1 == 0 || grid.height > 0xFFFF ? 0 : static_cast<std::uint16_t>(grid.height);
  record.tInfo3 = record.tInfo4 = 0;
  record.fileSize = static_cast<std::uint32_t>(2 * std::int64_t{grid.width} * grid.height);
  record.SetNonBlink(picture.iceColours);
  return WriteRecord(out, record);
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

BOOL CBinaryFormat::LoadData(CFile& file, CByteStream& stream, std::vector<CPicture*>& pictures,
                             CScreenMode& screenMode) {
  // A SAUCE record's width needs no question: FileType's, or for a width FileType cannot
  // hold (odd, or past 510) the one this program writes in TInfo1.
  int rowLength = sauce.Width();
  if (rowLength <= 0 && sauce.present && sauce.dataType == CSauceRecord::kBinaryText) rowLength = sauce.tInfo1;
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
    // One blank row; the grid takes its size below.
    auto picture = std::make_unique<CPicture>(screenMode, rowLength, 1);
    pictures.push_back(picture.get());
    picture.release();
  }
  if (!pictures.front() || !pictures.front()->grid) return 1;
  // Raw cells say nothing of the mode: they blink unless a record says otherwise.
  pictures.front()->iceColours = sauce.present && sauce.NonBlink();
  CCellGrid& grid = *pictures.front()->grid;
  // The rows of a plain grid are read into whole and what the file does not reach is
  // blanked after, so they need no blanking first.
  if (CRowCellGrid::IsPlain(grid)) {
    static_cast<CRowCellGrid&>(grid).ResizeForOverwrite(rowLength, static_cast<int>(rows));
    LoadPlainRows(stream, static_cast<CRowCellGrid&>(grid));
    return 1;
  }
  grid.Resize(rowLength, static_cast<int>(rows));

  LoadRows(stream, grid, rowLength);
  return 1;
}

BOOL CBinaryFormat::SaveRows(CByteStream& stream, const CCellGrid& grid) {
  if (grid.width <= 0) return 1;
  const auto width = static_cast<std::size_t>(grid.width);
  const auto* plain = CRowCellGrid::IsPlain(grid) ? static_cast<const CRowCellGrid*>(&grid) : nullptr;
  std::vector<cell> cells(plain ? 0 : width);
  // As many whole rows as fit go out in one large write, past the stream's buffer.
  const std::size_t rowBytes = 2 * width;
  const std::size_t rowsPerRun = std::max<std::size_t>(1, kRunBytes / rowBytes);
  const std::size_t runRows = std::min(rowsPerRun, static_cast<std::size_t>(std::max(grid.height, 0)));
  std::unique_ptr<std::uint8_t[]> run(new std::uint8_t[runRows * rowBytes]);
  std::size_t waiting = 0;
  for (int y = 0; y < grid.height; ++y) {
    // Character first in the file; attribute first in a row of the grid and in a cell.
    std::uint8_t* bytes = run.get() + waiting * rowBytes;
    if (plain) {
      SwapPairs(bytes, plain->RowBytes(y), width);
    } else {
      grid.GetRow(0, y, cells.data(), grid.width);
      for (std::size_t x = 0; x < width; ++x) {
        bytes[2 * x] = static_cast<std::uint8_t>(CellCharacter(cells[x]));
        bytes[2 * x + 1] = static_cast<std::uint8_t>(CellAttribute(cells[x]));
      }
    }
    if (++waiting == runRows || y == grid.height - 1) {
      if (!stream.WriteBytes(run.get(), waiting * rowBytes)) return 0;
      waiting = 0;
    }
  }
  return 1;
}

void CBinaryFormat::LoadPlainRows(CByteStream& stream, CRowCellGrid& grid) {
  // The file's rows are the grid's. The data come in a few large reads past the stream's
  // buffer into one run that stays in the cache, whose pairs are turned into the rows.
  const auto width = static_cast<std::size_t>(std::max(grid.width, 0));
  const std::int64_t total = std::int64_t{grid.height} * grid.width;
  std::int64_t cells = 0;  // whole pairs read
  if (total > 0) {
    const std::int64_t dataBytes = std::max<std::int64_t>(stream.dataEnd, 2);
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(kRunBytes, dataBytes + dataBytes % 2));
    std::unique_ptr<std::uint8_t[]> run(new std::uint8_t[size]);
    // Where the next pair goes, followed along rather than divided out for every row.
    std::size_t x = 0;
    int y = 0;
    while (cells < total && !stream.endOfData) {
      const std::size_t pairs = stream.ReadBytes(run.get(), size) / 2;
      for (std::size_t p = 0; p < pairs && cells < total;) {
        const std::size_t n = std::min(pairs - p, width - x);
        SwapPairs(grid.RowBytes(y) + 2 * x, run.get() + 2 * p, n);
        p += n;
        cells += static_cast<std::int64_t>(n);
        x += n;
        if (x == width) {
          x = 0;
          ++y;
        }
      }
    }
  }
  // What the data did not reach, a half pair's cell included, is blank.
  if (width == 0) return;
  for (std::int64_t k = cells; k < std::int64_t{grid.height} * grid.width; ++k) {
    const auto x = static_cast<int>(k % grid.width);
    const auto y = static_cast<int>(k / grid.width);
    if (x == 0) {
      // Whole rows at once.
      const std::vector<cell> blank(width, kBlankCell);
      for (int r = y; r < grid.height; ++r) grid.PutRow(0, r, blank.data(), grid.width);
      return;
    }
    grid.SetCell(x, y, kBlankCell);
  }
}

void CBinaryFormat::LoadRows(CByteStream& stream, CCellGrid& grid, int rowLength) {
  // A row length below 1 puts each cell at the start of the next row, as 1 does.
  const std::int64_t fileRow = std::max(rowLength, 1);
  const std::int64_t kept = std::min<std::int64_t>(fileRow, std::max(grid.width, 0));
  // Any other grid: the data come in a few large reads past the stream's buffer, and
  // each run of cells goes to its row through SetCell; the file row's first cells land
  // in the grid row, the rest (beyond the grid's width) are dropped. A pair cut short by
  // the end of the file (or an empty file) has no attribute in the file and is not
  // stored.
  const std::int64_t dataBytes = std::max<std::int64_t>(stream.dataEnd, 2);
  const auto size = static_cast<std::size_t>(std::min<std::int64_t>(kRunBytes, dataBytes + dataBytes % 2));
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
  std::int64_t x = 0;
  int y = 0;
  while (y < grid.height && !stream.endOfData) {
    const std::size_t pairs = stream.ReadBytes(bytes.get(), size) / 2;
    for (std::size_t p = 0; p < pairs && y < grid.height;) {
      const std::size_t run = std::min<std::size_t>(pairs - p, static_cast<std::size_t>(fileRow - x));
      if (x < kept) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(run), kept - x));
        const std::uint8_t* from = bytes.get() + 2 * p;
        for (std::size_t i = 0; i < n; ++i)
          grid.SetCell(static_cast<int>(x + static_cast<std::int64_t>(i)), y, MakeCell(from[2 * i + 1], from[2 * i]));
      }
      p += run;
      x += static_cast<std::int64_t>(run);
      if (x == fileRow) {
        x = 0;
        ++y;
      }
    }
  }
}
