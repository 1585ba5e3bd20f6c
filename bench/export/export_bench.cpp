// How fast and how small the PNG export is, beside baselines from the same run. A
// timelapse of a session of 5000 scattered changes, recorded one change an entry as the
// server records an editor's, against the floor in size: the same frames whole, each a
// plain palette image (8-bit entries, no filter) compressed by zlib. A still image of
// 1920 x 1088 pixels against zlib compressing the same indexed lines unfiltered.
// scripts/bench prints the ratios.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "model/text_palette.h"
#include "records/record_encoder.h"
#include "session_record/session_record_reader.h"
#include "session_record/session_record_writer.h"
#include "session_record/session_timelapse.h"
#include "view_renderer/canvas_renderer.h"
#include "view_renderer/png_export.h"

namespace {

constexpr int kChanges = 5000;
constexpr unsigned kSpeed = 10;          // the replay's own defaults
constexpr std::size_t kMaxFrames = 1000;

unsigned Next(unsigned& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 16;
}

// Something like drawn art: blocks of shading in colour, boxes of line-drawing
// characters and lines of text.
void Draw(CCellGrid& grid) {
  static const int kShades[] = {' ', 0xB0, 0xB1, 0xB2, 0xDB};
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      const int block = x / 10 + 7 * (y / 5);
      int character = kShades[block % 5];
      int attribute = ((block * 5) % 8) << 4 | ((block * 3 + 9) % 16);
      if (x % 10 == 0 || y % 5 == 0) character = x % 10 == 0 ? (y % 5 == 0 ? 0xC5 : 0xB3) : 0xC4;
      if (y % 6 == 3 && x % 40 > 4 && x % 40 < 34) {
        character = "The quick brown fox jumps over the lazy dog "[(x * 7 + y) % 44];
        attribute = 0x1F;
      }
      grid.SetCell(x, y, MakeCell(attribute, character));
    }
}

// A record of an 80 x 25 drawing in which kChanges cells change one at a time, a
// twentieth to a seventh of a second apart, anywhere: a shade, block or letter in the
// colours the artist has taken, which change every 250 changes.
constexpr int kColours[] = {0x0E, 0x4F, 0x1B, 0x6E, 0x0C, 0x2F};
constexpr unsigned char kCharacters[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 'o', 'x', '*', '#'};

class CScatteredSession {
 public:
  CScatteredSession() {
    char name[] = "/tmp/quorvel-export-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    std::remove(name);
    m_strPath = name;
    CSessionRecordWriter writer;
    std::string error;
    if (!writer.Open(m_strPath, error)) std::abort();
    CPicture start(TheScreenMode(), 80, 25);
    Draw(*start.grid);
    std::vector<std::uint8_t> picture;
    CRecordEncoder::AppendSize(picture, 80, 25);
    CRecordEncoder::AppendCells(picture, {0, 0, 80, 25}, [&](int x, int y) { return start.grid->GetCell(x, y); });
    Post(writer, 0, SessionRecord::Kind::picture, picture);
    unsigned seed = 4242;
    std::uint64_t ms = 0;
    for (int i = 0; i < kChanges; ++i) {
      ms += 50 + Next(seed) % 100;
      const int x = static_cast<int>(Next(seed) % 80), y = static_cast<int>(Next(seed) % 25);
      const cell value = MakeCell(kColours[(i / 250) % 6], kCharacters[Next(seed) % sizeof kCharacters]);
      std::vector<std::uint8_t> change;
      CRecordEncoder::AppendCells(change, {x, y, x + 1, y + 1}, [value](int, int) { return value; });
      Post(writer, ms, SessionRecord::Kind::change, change);
    }
    writer.Flush();
    if (!writer.Error().empty()) std::abort();
  }
  ~CScatteredSession() { std::remove(m_strPath.c_str()); }
  const std::string& Path() const { return m_strPath; }

 private:
  static void Post(CSessionRecordWriter& writer, std::uint64_t ms, SessionRecord::Kind kind,
                   const std::vector<std::uint8_t>& bytes) {
    writer.Post(ms, kind, bytes.size(), true,
                [bytes](std::vector<std::uint8_t>& out) { out.insert(out.end(), bytes.begin(), bytes.end()); });
  }
  std::string m_strPath;
};

const CScatteredSession& Session() {
  static const CScatteredSession session;
  return session;
}

// The entry of each pixel of a buffer the renderer drew, one byte each, in the order the
// colours first appear in colours.
std::vector<std::uint8_t> Entries(const CRenderBuffer& pixels, std::vector<std::uint32_t>& colours) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.Height()));
  std::uint32_t last = 1u << 24;
  std::uint8_t entry = 0;
  for (int y = 0; y < pixels.Height(); ++y) {
    const std::uint8_t* p = pixels.Line(y);
    for (int x = 0; x < pixels.Width(); ++x, p += 3) {
      const std::uint32_t rgb = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
      if (rgb != last) {
        std::size_t i = 0;
        while (i < colours.size() && colours[i] != rgb) ++i;
        if (i == colours.size()) colours.push_back(rgb);
        last = rgb;
        entry = static_cast<std::uint8_t>(i);
      }
      out.push_back(entry);
    }
  }
  return out;
}

// Lines of a filter byte (none) and width entries of depth bits.
std::vector<std::uint8_t> UnfilteredLines(const std::vector<std::uint8_t>& entries, int width, int height, int depth) {
  const std::size_t lineBytes = (static_cast<std::size_t>(width) * depth + 7) / 8;
  std::vector<std::uint8_t> lines((lineBytes + 1) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * depth;
      lines[y * (lineBytes + 1) + 1 + bit / 8] |= static_cast<std::uint8_t>(
          entries[static_cast<std::size_t>(y) * width + x] << (8 - depth - bit % 8));
    }
  return lines;
}

std::size_t Compressed(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out(compressBound(raw.size()));
  uLongf size = out.size();
  if (compress(out.data(), &size, raw.data(), raw.size()) != Z_OK) std::abort();
  return size;
}

void BM_Timelapse(benchmark::State& state) {
  const std::string& path = Session().Path();
  std::size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    CSessionRecordReader reader;
    if (!reader.ReadFile(path)) std::abort();
    CSessionTimelapse timelapse(reader, kSpeed, kMaxFrames);
    CPicture shown(TheScreenMode(), 1, 1);
    bytes = 0;
    std::string error;
    const bool ok = CPngExport::WriteAnimated(
        timelapse.Frames(),
        [&](std::size_t index, std::uint32_t& delayMs) -> const CCellGrid* { return &timelapse.Frame(index, delayMs); },
        *shown.font, *shown.palette, RenderStyle::Of(shown),
        [&bytes](const std::uint8_t*, std::size_t count) {
          bytes += count;
          return true;
        },
        error);
    if (!ok) state.SkipWithError(error.c_str());
    frames = timelapse.Frames();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(frames);
}

// The floor: every frame whole, rendered, made palette entries and compressed alone.
void BM_TimelapseFloor(benchmark::State& state) {
  const std::string& path = Session().Path();
  std::size_t bytes = 0;
  for (auto _ : state) {
    CSessionRecordReader reader;
    if (!reader.ReadFile(path)) std::abort();
    CSessionTimelapse timelapse(reader, kSpeed, kMaxFrames);
    CPicture shown(TheScreenMode(), 1, 1);
    const RenderStyle style = RenderStyle::Of(shown);
    std::vector<std::uint32_t> colours;
    bytes = 0;
    for (std::size_t i = 0; i < timelapse.Frames(); ++i) {
      std::uint32_t delayMs = 0;
      const CCellGrid& grid = timelapse.Frame(i, delayMs);
      const PixelRect area = CCanvasRenderer::PictureArea(grid, *shown.font, style);
      const CRenderBuffer pixels = CCanvasRenderer::Render(grid, *shown.font, *shown.palette, style, area);
      bytes += Compressed(UnfilteredLines(Entries(pixels, colours), area.Width(), area.Height(), 8));
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A picture whose image is 1920 x 1088 pixels: drawn art, or every character and
// colour pair at random (the hardest case for the compressor).
struct StillScene {
  explicit StillScene(bool noise) : picture(TheScreenMode(), 240, 68) {
    Draw(*picture.grid);
    unsigned seed = 12345;
    for (int y = 0; y < 68 && noise; ++y)
      for (int x = 0; x < 240; ++x) picture.grid->SetCell(x, y, static_cast<cell>(Next(seed)));
  }
  CPicture picture;
};

void BM_StillPng(benchmark::State& state) {
  const StillScene scene(state.range(0) != 0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    std::string error;
    const bool ok = CPngExport::Write(*scene.picture.grid, *scene.picture.font, *scene.picture.palette,
                                      RenderStyle::Of(scene.picture),
                                      [&bytes](const std::uint8_t*, std::size_t count) {
                                        bytes += count;
                                        return true;
                                      },
                                      error);
    if (!ok) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// zlib alone on the image's entries as the export packs them (the fewest bits that hold
// its colours), with no filter.
void BM_StillZlib(benchmark::State& state) {
  const StillScene scene(state.range(0) != 0);
  const RenderStyle style = RenderStyle::Of(scene.picture);
  const CCellGrid& grid = *scene.picture.grid;
  const PixelRect area = CCanvasRenderer::PictureArea(grid, *scene.picture.font, style);
  std::vector<std::uint32_t> colours;
  const std::vector<std::uint8_t> entries =
      Entries(CCanvasRenderer::Render(grid, *scene.picture.font, *scene.picture.palette, style, area), colours);
  int depth = 1;
  while ((std::size_t{1} << depth) < colours.size()) depth *= 2;
  const std::vector<std::uint8_t> lines = UnfilteredLines(entries, area.Width(), area.Height(), depth);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = Compressed(lines);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["depth"] = depth;
}

}  // namespace

BENCHMARK(BM_Timelapse)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TimelapseFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StillPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StillZlib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
