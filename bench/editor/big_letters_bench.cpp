// A word of 20 big letters laid out in a font and put into the picture at the cursor as
// Text > Big Letters... does (one change through the document core, with its undo step),
// beside putting the same block of cells in alone, already laid out, in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "big_letters/big_letter_renderer.h"
#include "core/document_core.h"
#include "editor/editor.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/tdf_writer.h"

namespace {

// A block font of the 26 capitals, each 10 x 8 cells of shades, blocks and markers, as the
// fonts of the era draw them.
CTdfFont MakeFont() {
  CTdfWriter::Font font{"BENCH", CTdfFont::Kind::kBlock, 2, {}};
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    CTdfWriter::Glyph glyph{letter, {}};
    for (int y = 0; y < 8; ++y) {
      std::string row;
      for (int x = 0; x < 10; ++x) row += "\xDB\xB2\xB1&\xDC\xDF"[(x + y + letter) % 6];
      glyph.rows.push_back(row);
    }
    font.glyphs.push_back(glyph);
  }
  return CTdfWriter::Make(font);
}

// Two words of 20 letters, so that each round changes the cells the last one put in.
const char* const kWords[] = {"BIGLETTERSFORTHEWALL", "QUORVELDRAWSINLARGEA"};

struct Bench {
  Bench() : font(MakeFont()) {
    core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 300, 50), CDocumentCore::Origin::kOpened);
    editor.SetCore(&core);
  }
  void Put(const CBigLetterBlock& block) {
    editor.Paste(5, 5, block.width, block.height, block.cells, block.present, false);
  }
  CTdfFont font;
  CDocumentCore core;
  CEditor editor;
};

void BM_BigLetterWord(benchmark::State& state) {
  Bench b;
  int round = 0;
  for (auto _ : state) {
    const CBigLetterBlock block = CBigLetterRenderer::Render(b.font, kWords[round++ % 2], {0x1E, 0});
    b.Put(block);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_BigLetterWord)->Unit(benchmark::kMicrosecond);

void BM_BigLetterBlockPut(benchmark::State& state) {
  Bench b;
  const CBigLetterBlock blocks[] = {CBigLetterRenderer::Render(b.font, kWords[0], {0x1E, 0}),
                                    CBigLetterRenderer::Render(b.font, kWords[1], {0x1E, 0})};
  int round = 0;
  for (auto _ : state) {
    b.Put(blocks[round++ % 2]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_BigLetterBlockPut)->Unit(benchmark::kMicrosecond);

}  // namespace
