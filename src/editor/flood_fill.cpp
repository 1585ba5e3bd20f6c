#include "editor/flood_fill.h"

#include <cstdint>
#include <map>

#include "editor/half_block_pixels.h"
#include "model/cell_grid.h"

namespace {

using Flags = std::vector<unsigned long long>;

struct Field {
  Flags& flags;
  std::int64_t width;
  bool Get(int x, int y) const {
    const std::int64_t i = y * width + x;
    return (flags[static_cast<std::size_t>(i >> 6)] >> (i & 63)) & 1;
  }
  void Clear(int x, int y) {
    const std::int64_t i = y * width + x;
    flags[static_cast<std::size_t>(i >> 6)] &= ~(1ULL << (i & 63));
  }
};

// One flag a point: set where match(x, y) holds.
template <class Match>
Flags MakeFlags(std::int64_t width, std::int64_t height, Match&& match) {
  Flags flags(static_cast<std::size_t>((width * height + 63) / 64), 0);
  std::int64_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, ++i)
      if (match(x, y)) flags[static_cast<std::size_t>(i >> 6)] |= 1ULL << (i & 63);
  return flags;
}

}  // namespace

std::vector<CFloodFill::Span> CFloodFill::Spans(Flags& flags, int width, int height, int x, int y) {
  std::vector<Span> spans;
  if (x < 0 || y < 0 || x >= width || y >= height) return spans;
  Field field{flags, width};
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{x, y}};
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!field.Get(s.x, s.y)) continue;
    int left = s.x, right = s.x + 1;
    while (left > 0 && field.Get(left - 1, s.y)) --left;
    while (right < width && field.Get(right, s.y)) ++right;
    for (int i = left; i < right; ++i) field.Clear(i, s.y);
    spans.push_back(Span{s.y, left, right});
    // One seed for each stretch of the rows above and below that touches this span.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= height) continue;
      for (int i = left; i < right; ++i) {
        if (!field.Get(i, ny)) continue;
        stack.push_back(Seed{i, ny});
        while (i < right && field.Get(i, ny)) ++i;
      }
    }
  }
  return spans;
}

std::vector<CCellRun> CFloodFill::Cells(const CCellGrid& grid, int x, int y, bool coloursOnly, cell paint) {
  std::vector<CCellRun> runs;
  if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) return runs;
  const cell seed = grid.GetCell(x, y);
  const cell mask = coloursOnly ? 0x00FF : 0xFFFF;
  // Alike with the paint already: there is nothing to fill.
  if ((seed & mask) == (paint & mask)) return runs;
  std::vector<cell> row(static_cast<std::size_t>(grid.width));
  int rowRead = -1;
  Flags flags = MakeFlags(grid.width, grid.height, [&](int cx, int cy) {
    if (cy != rowRead) {
      grid.GetRow(0, cy, row.data(), grid.width);
      rowRead = cy;
    }
    return (row[static_cast<std::size_t>(cx)] & mask) == (seed & mask);
  });
  for (const Span& s : Spans(flags, grid.width, grid.height, x, y)) {
    CCellRun run{s.left, s.y, std::vector<cell>(static_cast<std::size_t>(s.right - s.left), paint)};
    if (coloursOnly) {
      grid.GetRow(s.left, s.y, run.cells.data(), s.right - s.left);
      for (cell& c : run.cells) c = static_cast<cell>((c & 0xFF00) | (paint & 0x00FF));
    }
    runs.push_back(std::move(run));
  }
  return runs;
}

std::vector<CCellRun> CFloodFill::Pixels(const CCellGrid& grid, int x, int py, int colour, bool iceColours) {
  std::vector<CCellRun> runs;
  const std::int64_t pixelRows = 2LL * grid.height;
  if (x < 0 || py < 0 || x >= grid.width || py >= pixelRows) return runs;
  const auto pixel = [&grid](int px, int ppy) {
    const cell c = grid.GetCell(px, ppy / 2);
    if (!CHalfBlockPixels::IsPixelCell(c)) return -1;
    const CHalfBlockPixels::Colours both = CHalfBlockPixels::Read(c);
    return ppy % 2 ? both.lower : both.upper;
  };
  const int seed = pixel(x, py);
  if (seed < 0 || seed == (colour & 0x0F)) return runs;
  Flags flags = MakeFlags(grid.width, pixelRows, [&](int px, int ppy) { return pixel(px, ppy) == seed; });
  // The cells each filled row of pixels falls in, gathered row by row of cells.
  std::map<int, std::vector<cell>> rows;
  for (const Span& s : Spans(flags, grid.width, static_cast<int>(pixelRows), x, py)) {
    const int cy = s.y / 2;
    auto [it, fresh] = rows.try_emplace(cy);
    if (fresh) {
      it->second.resize(static_cast<std::size_t>(grid.width));
      grid.GetRow(0, cy, it->second.data(), grid.width);
    }
    for (int px = s.left; px < s.right; ++px) {
      cell& c = it->second[static_cast<std::size_t>(px)];
      c = CHalfBlockPixels::Write(c, s.y % 2 != 0, colour, iceColours);
    }
  }
  for (auto& [cy, cells] : rows) runs.push_back(CCellRun{0, cy, std::move(cells)});
  return runs;
}
