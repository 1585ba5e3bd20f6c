// Flood fill of a 1000 x 1000 region, as the tool does it (the area found, put into the
// picture through the document core with its undo step), beside copying the same cells
// with memcpy in the same run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/document_core.h"
#include "editor/editor.h"
#include "editor/flood_fill.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

constexpr int kSide = 1000;

void BM_FloodFill(benchmark::State& state) {
  CDocumentCore core;
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), kSide, kSide), CDocumentCore::Origin::kOpened);
  CEditor editor;
  editor.SetCore(&core);
  int round = 0;
  for (auto _ : state) {
    // Each round fills the whole region with a character the last one did not use.
    editor.SetCharacter(round++ % 2 ? 'x' : 'o');
    editor.Fill(kSide / 2, kSide / 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMicrosecond);

// The area alone, without putting it into the picture.
void BM_FloodFillArea(benchmark::State& state) {
  CPicture picture(TheScreenMode(), kSide, kSide);
  for (auto _ : state) {
    std::vector<CCellRun> runs = CFloodFill::Cells(*picture.grid, kSide / 2, kSide / 2, false, MakeCell(7, 'o'));
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_FloodFillArea)->Unit(benchmark::kMicrosecond);

void BM_CopyCells(benchmark::State& state) {
  std::vector<cell> from(static_cast<std::size_t>(kSide) * kSide, kBlankCell), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(cell));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_CopyCells)->Unit(benchmark::kMicrosecond);

}  // namespace
