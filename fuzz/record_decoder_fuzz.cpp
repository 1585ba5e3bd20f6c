// Any bytes as the record stream a peer sends. A client applies it to an 80x200 grid with
// the input split in two at a point taken from the first byte; it must end with the same
// grid, repaints and status as a client fed everything at once, and every repaint must
// lie on the grid. A server reads the same bytes with a handler that does nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/row_cell_grid.h"
#include "net/record_applier.h"
#include "net/record_decoder.h"
#include "net/record_handler.h"

namespace {

// A REC_SIZE may rightly ask for 64 Mi cells, and blanking a grid goes cell by cell
// through virtual calls, slow under the sanitizers; inputs that ask for more than this are
// skipped so the fuzzer spends its time decoding. Rows count even when empty: each is its
// own allocation.
constexpr std::int64_t kFuzzMaxCells = std::int64_t{64} * 1024;
constexpr int kGridWidth = 80;
constexpr int kGridHeight = 200;

class CNullHandler : public CRecordHandler {
 public:
  void OnSize(std::int32_t, std::int32_t) override {}
  void OnCellsBegin(const CellRect&) override {}
  void OnCell(int, int, cell) override {}
  void OnCellsEnd(const CellRect&) override {}
  void OnInsertRow(std::int32_t) override {}
  void OnTerminate() override {}
  void OnUnknownTag(std::int32_t) override {}
};

class CSizeProbe : public CNullHandler {
 public:
  void OnSize(std::int32_t width, std::int32_t height) override {
    const std::int64_t cost = std::int64_t{width > 0 ? width : 1} * (height > 0 ? height : 1);
    if (cost > largest) largest = cost;
  }
  std::int64_t largest = 0;
};

// One arrival. A REC_TERMINATE leaves the decoder ready for the next record, so the rest
// is fed on to reach whatever follows it.
CRecordDecoder::Status FeedArrival(CRecordDecoder& decoder, const std::uint8_t* data,
                                   std::size_t size) {
  for (;;) {
    const CRecordDecoder::Result r = decoder.Feed(data, size);
    if (r.consumed > size) __builtin_trap();
    if (r.status == CRecordDecoder::Status::kContinue && r.consumed != size) __builtin_trap();
    if (r.status != CRecordDecoder::Status::kTerminated) return r.status;
    // A terminate takes at least the last byte of its tag, so this loop always ends.
    if (r.consumed == 0) __builtin_trap();
    data += r.consumed;
    size -= r.consumed;
    if (size == 0) return CRecordDecoder::Status::kContinue;
  }
}

// Blank at the starting size again. Building a grid afresh for every input would cost more
// than decoding it, so a grid still at that size is blanked row by row instead.
void ResetGrid(CRowCellGrid& grid) {
  if (grid.width != kGridWidth || grid.height != kGridHeight) {
    grid.Resize(kGridWidth, kGridHeight);
    return;
  }
  static const std::vector<std::uint8_t> blankRow = [] {
    std::vector<std::uint8_t> row(2 * kGridWidth);
    for (std::size_t i = 0; i < row.size(); i += 2) {
      row[i] = static_cast<std::uint8_t>(CellAttribute(kBlankCell));
      row[i + 1] = static_cast<std::uint8_t>(CellCharacter(kBlankCell));
    }
    return row;
  }();
  for (auto& row : grid.rows) std::memcpy(row.get(), blankRow.data(), blankRow.size());
}

struct Client {
  explicit Client(CRowCellGrid& g) : grid(g) {
    ResetGrid(grid);
    applier.SetGrid(&grid);
  }

  CRowCellGrid& grid;
  std::vector<CellRect> repaints;
  // A repaint lies on the grid; a zero-width grid's whole-grid repaint is empty.
  CRecordApplier applier{[this](CellRect& r) {
    if (r.left < 0 || r.top < 0 || r.right > grid.width || r.bottom > grid.height ||
        r.left > r.right || r.top > r.bottom)
      __builtin_trap();
    repaints.push_back(r);
  }};
  CRecordDecoder decoder{applier, CRecordDecoder::Role::kClient};
};

bool SameRect(const CellRect& a, const CellRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameOutcome(const Client& a, const Client& b) {
  if (a.grid.width != b.grid.width || a.grid.height != b.grid.height) return false;
  if (a.grid.rows.size() != b.grid.rows.size()) return false;
  const std::size_t rowBytes = 2 * static_cast<std::size_t>(a.grid.width);
  for (std::size_t y = 0; y < a.grid.rows.size(); ++y)
    if (std::memcmp(a.grid.rows[y].get(), b.grid.rows[y].get(), rowBytes) != 0) return false;
  if (a.repaints.size() != b.repaints.size()) return false;
  for (std::size_t i = 0; i < a.repaints.size(); ++i)
    if (!SameRect(a.repaints[i], b.repaints[i])) return false;
  return a.decoder.IsBetweenRecords() == b.decoder.IsBetweenRecords();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t split = data[0] % size;
  ++data;
  --size;

  CSizeProbe probe;
  CRecordDecoder probeDecoder(probe, CRecordDecoder::Role::kClient);
  FeedArrival(probeDecoder, data, size);
  if (probe.largest > kFuzzMaxCells) return 0;

  static CRowCellGrid wholeGrid(kGridWidth, kGridHeight);
  static CRowCellGrid partsGrid(kGridWidth, kGridHeight);
  Client whole(wholeGrid);
  const CRecordDecoder::Status wholeStatus = FeedArrival(whole.decoder, data, size);

  Client parts(partsGrid);
  FeedArrival(parts.decoder, data, split);
  // Fed on even after a protocol error, which must then take nothing more.
  const CRecordDecoder::Status partsStatus =
      FeedArrival(parts.decoder, data + split, size - split);
  if (partsStatus != wholeStatus || !SameOutcome(whole, parts)) __builtin_trap();

  CNullHandler none;
  CRecordDecoder server(none, CRecordDecoder::Role::kServer);
  FeedArrival(server, data, split);
  FeedArrival(server, data + split, size - split);
  return 0;
}
