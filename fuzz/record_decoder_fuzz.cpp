// Any bytes as the record stream a peer sends. A client applies it to an 80x200 picture with
// the input split in two at a point taken from the first byte; it must end with the same
// grid, repaints and status as a client fed everything at once, and every repaint must
// lie on the grid. A server reads the same bytes with a handler that does nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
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

// Records the repaints the core asks for, each of which must lie on the picture.
class CRepaintLog : public CDocumentCore::Host {
 public:
  explicit CRepaintLog(const CCellGrid& grid) : m_grid(grid) {}
  void SetModified() override {}
  bool IsConnected() const override { return false; }
  void SendRecords(const std::vector<std::uint8_t>&) override { __builtin_trap(); }
  void RepaintCells(const CellRect& r) override {
    if (r.left < 0 || r.top < 0 || r.right > m_grid.width || r.bottom > m_grid.height ||
        r.left > r.right || r.top > r.bottom)
      __builtin_trap();
    repaints.push_back(r);
  }
  void RepaintAll() override { repaints.push_back(CellRect{0, 0, m_grid.width, m_grid.height}); }
  std::vector<CellRect> repaints;

 private:
  const CCellGrid& m_grid;
};

// A document with one picture, made once: a picture loads its font from disk.
CDocumentCore& StaticCore() {
  auto* core = new CDocumentCore;
  core->TakePicture(std::make_unique<CPicture>(TheScreenMode(), kGridWidth, kGridHeight),
                    CDocumentCore::Origin::kOpened);
  return *core;
}

struct Client {
  explicit Client(CDocumentCore& c)
      : core(c), grid(static_cast<CRowCellGrid&>(*c.GetPicture()->grid)), log(grid) {
    ResetGrid(grid);
    core.SetHost(&log);
  }
  ~Client() { core.SetHost(nullptr); }

  CDocumentCore& core;
  CRowCellGrid& grid;
  CRepaintLog log;
  CRecordApplier applier{&core};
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
  if (a.log.repaints.size() != b.log.repaints.size()) return false;
  for (std::size_t i = 0; i < a.log.repaints.size(); ++i)
    if (!SameRect(a.log.repaints[i], b.log.repaints[i])) return false;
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

  static CDocumentCore& wholeCore = StaticCore();
  static CDocumentCore& partsCore = StaticCore();
  Client whole(wholeCore);
  const CRecordDecoder::Status wholeStatus = FeedArrival(whole.decoder, data, size);

  Client parts(partsCore);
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
