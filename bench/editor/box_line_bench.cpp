// A line of 1000 cells dragged with the Line tool in single box lines across a picture
// whose boxes it crosses every tenth cell (each crossing a joined character), as the
// tool does it: the press, the drag's preview, the release's line put into the picture
// through the document core with its undo step. Beside it the same gesture in plain
// characters, in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document_core.h"
#include "editor/box_joiner.h"
#include "editor/editor.h"
#include "editor/tool_list.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

constexpr int kLength = 1000;
constexpr int kRows = 3;

int LineTool() {
  const std::vector<CToolDef>& tools = CToolList::Tools();
  for (std::size_t i = 0; i < tools.size(); ++i)
    if (std::string(tools[i].name) == "Line") return static_cast<int>(i);
  return 0;
}

void DragLines(benchmark::State& state, CBoxJoiner::Weight first, CBoxJoiner::Weight second) {
  CDocumentCore core;
  auto picture = std::make_unique<CPicture>(TheScreenMode(), kLength, kRows);
  // Upright box lines through the middle row, every tenth column.
  for (int x = 0; x < kLength; x += 10)
    for (int y = 0; y < kRows; ++y) picture->grid->SetCell(x, y, MakeCell(7, 0xB3));
  core.TakePicture(std::move(picture), CDocumentCore::Origin::kOpened);
  CEditor editor;
  editor.SetCore(&core);
  editor.SelectTool(LineTool());
  int round = 0;
  for (auto _ : state) {
    // Each round draws what the last one did not, so every cell of the line changes.
    editor.boxLines = round % 2 ? second : first;
    editor.SetCharacter(round++ % 2 ? 'x' : 'o');
    editor.Press(CToolPoint{0, 1}, 0);
    editor.Move(CToolPoint{kLength - 1, 1}, 0);
    editor.Release(CToolPoint{kLength - 1, 1}, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLength);
}

void BM_BoxLine(benchmark::State& state) { DragLines(state, CBoxJoiner::kSingle, CBoxJoiner::kDouble); }
BENCHMARK(BM_BoxLine)->Unit(benchmark::kMicrosecond);

void BM_PlainLine(benchmark::State& state) { DragLines(state, CBoxJoiner::kNone, CBoxJoiner::kNone); }
BENCHMARK(BM_PlainLine)->Unit(benchmark::kMicrosecond);

}  // namespace
