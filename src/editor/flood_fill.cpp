#include "editor/flood_fill.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>

#include "editor/half_block_pixels.h"
#include "model/cell_grid.h"

namespace {

using Word = unsigned long long;
constexpr int kBits = 64;

bool Test(const Word* row, int x) { return (row[x / kBits] >> (x % kBits)) & 1; }

// The first set flag at x or after, before limit (limit when there is none).
int NextSet(const Word* row, int x, int limit) {
  while (x < limit) {
    const Word w = row[x / kBits] & (~Word{0} << (x % kBits));
    if (w != 0) return std::min(limit, (x / kBits) * kBits + std::countr_zero(w));
    x = (x / kBits + 1) * kBits;
  }
  return limit;
}

// The first clear flag after x, or the row's width.
int RunEnd(const Word* row, int x, int width) {
  while (x < width) {
    const Word w = ~row[x / kBits] & (~Word{0} << (x % kBits));
    if (w != 0) return std::min(width, (x / kBits) * kBits + std::countr_zero(w));
    x = (x / kBits + 1) * kBits;
  }
  return width;
}

// The first of the set flags that run without a gap up to x.
int RunStart(const Word* row, int x) {
  int wi = x / kBits;
  Word w = ~row[wi] & (x % kBits == kBits - 1 ? ~Word{0} : (Word{2} << (x % kBits)) - 1);
  while (w == 0) {
    if (wi == 0) return 0;
    w = ~row[--wi];
  }
  return wi * kBits + (kBits - std::countl_zero(w));
}

void ClearRange(Word* row, int from, int to) {
  while (from < to) {
    const int wi = from / kBits, lo = from % kBits;
    const int hi = std::min(to - wi * kBits, kBits);
    const Word mask = (hi == kBits ? ~Word{0} : (Word{1} << hi) - 1) & (~Word{0} << lo);
    row[wi] &= ~mask;
    from = wi * kBits + hi;
  }
}

}  // namespace

CFloodFill::Field::Field(int w, int h)
    : width(w), height(h), wordsPerRow(static_cast<std::size_t>((w + kBits - 1) / kBits)),
      words(wordsPerRow * static_cast<std::size_t>(h), 0) {}

std::vector<CFloodFill::Span> CFloodFill::Spans(Field& field, int x, int y) {
  std::vector<Span> spans;
  if (x < 0 || y < 0 || x >= field.width || y >= field.height) return spans;
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack{{x, y}};
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    Word* row = field.Row(s.y);
    if (!Test(row, s.x)) continue;
    const int left = RunStart(row, s.x), right = RunEnd(row, s.x, field.width);
    ClearRange(row, left, right);
    spans.push_back(Span{s.y, left, right});
    // One seed for each stretch of the rows above and below that touches this span.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= field.height) continue;
      const Word* next = field.Row(ny);
      for (int i = NextSet(next, left, right); i < right; i = NextSet(next, RunEnd(next, i, right), right))
        stack.push_back(Seed{i, ny});
    }
  }
  return spans;
}

std::vector<CCellRun> CFloodFill::Cells(const CCellGrid& grid, int x, int y, bool coloursOnly, cell paint) {
  std::vector<CCellRun> runs;
  if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) return runs;
  const cell mask = coloursOnly ? 0x00FF : 0xFFFF;
  const cell seed = grid.GetCell(x, y) & mask;
  // Alike with the paint already: there is nothing to fill.
  if (seed == (paint & mask)) return runs;
  Field field(grid.width, grid.height);
  std::vector<cell> row(field.wordsPerRow * kBits, static_cast<cell>(~seed));
  // Whole words of cells alike with the seed are found by memcmp against these.
  const std::vector<cell> seeds(kBits, seed);
  const bool whole = mask == 0xFFFF;
  for (int cy = 0; cy < grid.height; ++cy) {
    grid.GetRow(0, cy, row.data(), grid.width);
    Word* flags = field.Row(cy);
    for (std::size_t wi = 0; wi < field.wordsPerRow; ++wi) {
      const cell* cells = row.data() + wi * kBits;
      // Most words of an area are alike throughout.
      if (whole && std::memcmp(cells, seeds.data(), kBits * sizeof(cell)) == 0) {
        flags[wi] = ~Word{0};
        continue;
      }
      Word w = 0;
      for (int b = 0; b < kBits; ++b) w |= Word{(cells[b] & mask) == seed} << b;
      flags[wi] = w;
    }
  }
  // Each run is copied from one row of paint.
  const std::vector<cell> paintRow(static_cast<std::size_t>(grid.width), paint);
  const std::vector<Span> spans = Spans(field, x, y);
  runs.reserve(spans.size());
  for (const Span& s : spans) {
    CCellRun run{s.left, s.y, std::vector<cell>(paintRow.begin(), paintRow.begin() + (s.right - s.left))};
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
  Field field(grid.width, static_cast<int>(pixelRows));
  for (int ppy = 0; ppy < pixelRows; ++ppy) {
    Word* flags = field.Row(ppy);
    for (int px = 0; px < grid.width; ++px)
      if (pixel(px, ppy) == seed) flags[px / kBits] |= Word{1} << (px % kBits);
  }
  // The cells each filled row of pixels falls in, gathered row by row of cells.
  std::map<int, std::vector<cell>> rows;
  for (const Span& s : Spans(field, x, py)) {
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
