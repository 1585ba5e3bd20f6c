// Encoding and incremental decoding of REC_CELLS records, beside a plain copy of the
// same bytes, and applying them to a document's grid and to the server's own copy.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/document_core.h"
#include "core/record_applier.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "records/record_decoder.h"
#include "records/record_encoder.h"
#include "records/record_handler.h"
#include "server/shared_picture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 1 cell, or a whole 80 x 200 picture.
CellRect RectFor(std::int64_t cells) {
  return cells == 1 ? CellRect{5, 2, 6, 3} : CellRect{0, 0, 80, 200};
}

Bytes Encode(const CellRect& rect) {
  Bytes out;
  CRecordEncoder::AppendCells(out, rect, [](int x, int y) { return static_cast<cell>(x + y); });
  return out;
}

// The cheapest handler that still looks at every cell.
class CSumHandler : public CRecordHandler {
 public:
  void OnSize(std::int32_t, std::int32_t) override {}
  void OnCellsBegin(const CellRect&) override {}
  void OnCell(int, int, cell value) override { sum += value; }
  void OnCellRun(int, int, const cell* cells, int count) override {
    for (int i = 0; i < count; ++i) sum += cells[i];
  }
  void OnCellsEnd(const CellRect&) override { ++records; }
  void OnInsertRow(std::int32_t) override {}
  void OnTerminate() override {}
  void OnUnknownTag(std::int32_t) override {}
  std::uint64_t sum = 0;
  std::uint64_t records = 0;
};

void SetCounters(benchmark::State& state, std::size_t recordBytes) {
  state.SetItemsProcessed(state.iterations());  // records
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(recordBytes));
}

// A row at a time, as the document encodes its picture.
void BM_EncodeCells(benchmark::State& state) {
  const CellRect rect = RectFor(state.range(0));
  CRowCellGrid grid(80, 200);
  Bytes out;
  for (auto _ : state) {
    out.clear();
    CRecordEncoder::AppendCellRows(
        out, rect, [&grid](int x, int y, cell* cells, int count) { grid.GetRow(x, y, cells, count); },
        [&grid](int x, int y) { return grid.GetCell(x, y); });
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, out.size());
}
BENCHMARK(BM_EncodeCells)->Arg(1)->Arg(16000);

// A cell at a time through the grid's accessors: the form the rows replaced.
void BM_EncodeCellsOneByOne(benchmark::State& state) {
  const CellRect rect = RectFor(state.range(0));
  CRowCellGrid grid(80, 200);
  Bytes out;
  for (auto _ : state) {
    out.clear();
    CRecordEncoder::AppendCells(out, rect, [&grid](int x, int y) { return grid.GetCell(x, y); });
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, out.size());
}
BENCHMARK(BM_EncodeCellsOneByOne)->Arg(1)->Arg(16000);

// Fed in 4096-byte pieces, as the load archive hands them over.
void BM_DecodeCells(benchmark::State& state) {
  const Bytes bytes = Encode(RectFor(state.range(0)));
  CSumHandler handler;
  CRecordDecoder decoder(handler, CRecordDecoder::Role::kClient);
  for (auto _ : state) {
    for (std::size_t pos = 0; pos < bytes.size(); pos += 4096)
      decoder.Feed(bytes.data() + pos, std::min<std::size_t>(4096, bytes.size() - pos));
  }
  benchmark::DoNotOptimize(handler.sum);
  SetCounters(state, bytes.size());
}
BENCHMARK(BM_DecodeCells)->Arg(1)->Arg(16000);

void BM_MemcpySameBytes(benchmark::State& state) {
  const Bytes bytes = Encode(RectFor(state.range(0)));
  Bytes copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  SetCounters(state, bytes.size());
}
BENCHMARK(BM_MemcpySameBytes)->Arg(1)->Arg(16000);

// The server applying what it relays to its own copy of the picture, whole records at
// once as the relay hub feeds them.
void BM_ApplyToSharedPicture(benchmark::State& state) {
  const Bytes bytes = Encode(RectFor(state.range(0)));
  CSharedPicture picture(CRowCellGrid(80, 200));
  CRecordDecoder decoder(picture, CRecordDecoder::Role::kServer);
  for (auto _ : state) decoder.Feed(bytes.data(), bytes.size());
  SetCounters(state, bytes.size());
}
BENCHMARK(BM_ApplyToSharedPicture)->Arg(1)->Arg(16000);

// Counts the repaints the core asks for; never connected.
class CCountingHost : public CDocumentCore::Host {
 public:
  void SetModified() override {}
  void RepaintCells(const CellRect&) override { ++repaints; }
  void RepaintAll() override { ++repaints; }
  int repaints = 0;
};

// Decoding a whole-picture record into a document, as a client applies a greeting.
void BM_ApplyWholePicture(benchmark::State& state) {
  const Bytes bytes = Encode(CellRect{0, 0, 80, 200});
  CCountingHost host;
  CDocumentCore core(&host);
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 80, 200), CDocumentCore::Origin::kOpened);
  CRecordApplier applier(&core);
  CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
  for (auto _ : state) {
    for (std::size_t pos = 0; pos < bytes.size(); pos += 4096)
      decoder.Feed(bytes.data() + pos, std::min<std::size_t>(4096, bytes.size() - pos));
  }
  benchmark::DoNotOptimize(host.repaints);
  SetCounters(state, bytes.size());
}
BENCHMARK(BM_ApplyWholePicture);

}  // namespace

// The dearest record a peer may send for its 12 bytes: a REC_SIZE of the largest picture
// accepted (65535 x 1024, 64 Mi cells), applied through the decoder and the core, which
// blank every cell. Alternating with one row less, so that each is a real change.
void BM_ApplyLargestSize(benchmark::State& state) {
  CDocumentCore core;
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 80, 200), CDocumentCore::Origin::kOpened);
  CRecordApplier applier(&core);
  CRecordDecoder decoder(applier, CRecordDecoder::Role::kClient);
  Bytes sizes[2];
  CRecordEncoder::AppendSize(sizes[0], 65535, 1024);
  CRecordEncoder::AppendSize(sizes[1], 65535, 1023);
  int which = 0;
  for (auto _ : state) {
    decoder.Feed(sizes[which].data(), sizes[which].size());
    which ^= 1;
  }
  state.SetItemsProcessed(state.iterations());  // records
  state.SetBytesProcessed(state.iterations() * std::int64_t{2} * 65535 * 1024);  // cells blanked, as bytes
}
BENCHMARK(BM_ApplyLargestSize)->Unit(benchmark::kMillisecond);
