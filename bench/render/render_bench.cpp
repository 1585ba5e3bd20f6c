// How fast the renderer turns cells into pixels, beside a plain fill of a buffer of the
// same size in the same run: the fill is the floor that no renderer can beat.

#include <benchmark/benchmark.h>

#include <cstring>

#include "model/picture.h"
#include "model/screen_mode.h"
#include "view/canvas_renderer.h"
#include "view/render_buffer.h"

namespace {

// Every character and colour pair appears, so no glyph or colour is favoured.
void Scribble(CCellGrid& grid) {
  unsigned seed = 12345;
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      seed = seed * 1103515245u + 12345u;
      grid.SetCell(x, y, static_cast<cell>(seed >> 16));
    }
}

struct Case {
  int columns;
  int rows;
  PixelRect clip;
};

// A full-HD repaint needs a picture at least that large: 240 x 68 cells is 1920 x 1088.
const Case kFullHd{240, 68, {0, 0, 1920, 1080}};
// The whole of a new picture: 80 x 200 cells.
const Case kWholePicture{80, 200, {0, 0, 640, 3200}};

void SetPixels(benchmark::State& state, const PixelRect& clip) {
  const auto pixels = static_cast<int64_t>(clip.Width()) * clip.Height();
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["pixels"] = static_cast<double>(pixels);
}

void RenderFill(benchmark::State& state, const Case& c) {
  CPicture picture(TheScreenMode(), c.columns, c.rows);
  Scribble(*picture.grid);
  CRenderBuffer buffer(c.clip);
  for (auto _ : state) {
    CCanvasRenderer::Fill(*picture.grid, *picture.font, *picture.palette, buffer);
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, c.clip);
}

// The view's whole paint step: allocation, fill and release of the buffer.
void RenderAllocating(benchmark::State& state, const Case& c) {
  CPicture picture(TheScreenMode(), c.columns, c.rows);
  Scribble(*picture.grid);
  for (auto _ : state) {
    CRenderBuffer buffer =
        CCanvasRenderer::Render(*picture.grid, *picture.font, *picture.palette, c.clip);
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, c.clip);
}

void PlainFill(benchmark::State& state, const Case& c) {
  CRenderBuffer buffer(c.clip);
  int value = 0;
  for (auto _ : state) {
    std::memset(buffer.Bits(), value++ & 0xFF, buffer.SizeInBytes());
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, c.clip);
}

}  // namespace

BENCHMARK_CAPTURE(RenderFill, full_hd_1920x1080, kFullHd);
BENCHMARK_CAPTURE(RenderAllocating, full_hd_1920x1080, kFullHd);
BENCHMARK_CAPTURE(PlainFill, full_hd_1920x1080, kFullHd);
BENCHMARK_CAPTURE(RenderFill, whole_picture_640x3200, kWholePicture);
BENCHMARK_CAPTURE(RenderAllocating, whole_picture_640x3200, kWholePicture);
BENCHMARK_CAPTURE(PlainFill, whole_picture_640x3200, kWholePicture);
