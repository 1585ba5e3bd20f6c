// Row insertion by moving row buffers against the cell-by-cell base version, and the
// cost of reading every cell of a picture, as the renderer does on a full repaint.

#include <benchmark/benchmark.h>

#include <memory>

#include "model/row_cell_grid.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 200;

// Reached through the base pointer, as every caller does, so calls stay virtual.
std::unique_ptr<CCellGrid> MakePicture() {
  std::unique_ptr<CCellGrid> grid = std::make_unique<CRowCellGrid>(kColumns, kRows);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) grid->SetCell(x, y, static_cast<cell>(x * 7 + y * 13));
  }
  return grid;
}

void BM_InsertRowMovingBuffers(benchmark::State& state) {
  std::unique_ptr<CCellGrid> grid = MakePicture();
  CCellGrid* g = grid.get();
  benchmark::DoNotOptimize(g);
  const int row = static_cast<int>(state.range(0));
  for (auto _ : state) {
    g->InsertRow(row);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InsertRowMovingBuffers)->Arg(0)->Arg(100)->Arg(199);

void BM_InsertRowCellByCell(benchmark::State& state) {
  std::unique_ptr<CCellGrid> grid = MakePicture();
  CCellGrid* g = grid.get();
  benchmark::DoNotOptimize(g);
  const int row = static_cast<int>(state.range(0));
  for (auto _ : state) {
    g->CCellGrid::InsertRow(row);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InsertRowCellByCell)->Arg(0)->Arg(100)->Arg(199);

void BM_GetCellSweep(benchmark::State& state) {
  std::unique_ptr<CCellGrid> grid = MakePicture();
  const CCellGrid* g = grid.get();
  benchmark::DoNotOptimize(g);
  for (auto _ : state) {
    unsigned sum = 0;
    for (int y = 0; y < g->height; ++y) {
      for (int x = 0; x < g->width; ++x) sum += g->GetCell(x, y);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_GetCellSweep);

}  // namespace
