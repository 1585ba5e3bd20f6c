// How fast the renderer turns cells into pixels, beside two baselines in the same run: a
// plain fill of a buffer of the same size (the floor no renderer can beat) and a naive
// per-pixel loop that asks the grid, the font and the palette for every pixel.
// scripts/bench prints the ratios.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/cell_grid.h"
#include "model/font_table.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "model/text_palette.h"
#include "view_renderer/canvas_renderer.h"
#include "view_renderer/render_buffer.h"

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

// A picture just large enough for a width x height pixel area at the top left, in the
// font of the era whose glyphs are fontHeight pixels high.
struct Scene {
  Scene(int width, int height, int fontHeight = 16)
      : picture(TheScreenMode(), (width + 7) / 8, (height + fontHeight - 1) / fontHeight), clip{0, 0, width, height} {
    Scribble(*picture.grid);
    for (const CFontChoice& choice : CFontTable::Fonts())
      if (choice.height == fontHeight) CFontTable::Load(choice, *picture.font);
  }
  CPicture picture;
  PixelRect clip;
};

void SetPixels(benchmark::State& state, const PixelRect& clip) {
  const auto pixels = static_cast<int64_t>(clip.Width()) * clip.Height();
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["pixels"] = static_cast<double>(pixels);
}

// The documented rule with no care for speed: every pixel asks the grid for its
// character and colours, the font for its glyph line and the palette for its value.
void NaiveFill(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
               CRenderBuffer& buffer) {
  const PixelRect& a = buffer.Area();
  for (int y = a.top; y < a.bottom; ++y) {
    std::uint8_t* out = buffer.Line(y - a.top);
    for (int x = a.left; x < a.right; ++x, out += 3) {
      const int c = x / font.glyphWidth, r = y / font.glyphHeight;
      const std::int32_t* line = font.GetPixelRow(grid.GetCharacter(c, r), y % font.glyphHeight);
      const int index = line[x % font.glyphWidth] ? grid.GetForeground(c, r) : grid.GetBackground(c, r);
      const std::uint32_t v = palette.GetPixelValue(index);
      out[0] = static_cast<std::uint8_t>(v);
      out[1] = static_cast<std::uint8_t>(v >> 8);
      out[2] = static_cast<std::uint8_t>(v >> 16);
    }
  }
}

// The 24-bit fill of the scene's area, and the 32-bit one in style, as often as timed.
void Fill24(benchmark::State& state, Scene& s) {
  CRenderBuffer buffer(s.clip);
  for (auto _ : state) {
    CCanvasRenderer::Fill(*s.picture.grid, *s.picture.font, *s.picture.palette, RenderStyle{}, buffer);
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, s.clip);
}

void Fill32(benchmark::State& state, Scene& s, const RenderStyle& style) {
  const std::size_t bytesPerLine = 4 * static_cast<std::size_t>(s.clip.Width());
  std::vector<std::uint8_t> bits(bytesPerLine * s.clip.Height());
  for (auto _ : state) {
    CCanvasRenderer::Fill32(*s.picture.grid, *s.picture.font, *s.picture.palette, style, s.clip,
                            bits.data(), bytesPerLine);
    benchmark::DoNotOptimize(bits.data());
    benchmark::ClobberMemory();
  }
  SetPixels(state, s.clip);
}

void BM_Render(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Fill24(state, s);
}

// The 32-bit form the view paints on screen, at the zoom of the third argument: the
// same screen area in larger cells.
void BM_Render32(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  RenderStyle style;
  style.zoom = static_cast<int>(state.range(2));
  Fill32(state, s, style);
}

// The fonts of the era (third argument: the glyphs' height) on the same screen area: the
// 8 x 8 and 8 x 14 ones have more cells to it, and take the fast path as 8 x 16 does.
void BM_RenderFont(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  Fill24(state, s);
}

void BM_Render32Font(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  Fill32(state, s, RenderStyle{});
}

// The printing path's whole step: allocation, fill and release of the buffer.
void BM_RenderAllocating(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    CRenderBuffer buffer =
        CCanvasRenderer::Render(*s.picture.grid, *s.picture.font, *s.picture.palette, RenderStyle{}, s.clip);
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, s.clip);
}

void BM_RenderNaive(benchmark::State& state) {
  Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  CRenderBuffer buffer(s.clip);
  for (auto _ : state) {
    NaiveFill(*s.picture.grid, *s.picture.font, *s.picture.palette, buffer);
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, s.clip);
}

void BM_RenderMemset(benchmark::State& state) {
  const PixelRect clip{0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  CRenderBuffer buffer(clip);
  int value = 0;
  for (auto _ : state) {
    std::memset(buffer.Bits(), value++ & 0xFF, buffer.SizeInBytes());
    benchmark::DoNotOptimize(buffer.Bits());
    benchmark::ClobberMemory();
  }
  SetPixels(state, clip);
}

// From 320 x 200 to 3840 x 2160: the time per pixel should stay level.
void Areas(benchmark::internal::Benchmark* b) {
  b->Args({320, 200})->Args({640, 480})->Args({1280, 720})->Args({1920, 1080})
      ->Args({2560, 1440})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Render)->Apply(Areas);
BENCHMARK(BM_RenderMemset)->Apply(Areas);
BENCHMARK(BM_Render32)->Args({1920, 1080, 1})->Args({1920, 1080, 2})->Args({1920, 1080, 3})->Args({1920, 1080, 4})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFont)->Args({1920, 1080, 16})->Args({1920, 1080, 8})->Args({1920, 1080, 14})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render32Font)->Args({1920, 1080, 16})->Args({1920, 1080, 8})->Args({1920, 1080, 14})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderAllocating)->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderNaive)->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
