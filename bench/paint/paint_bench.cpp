// Rendering plus painting into a canvas view under the headless platform, as a scroll or
// an expose repaints the window, beside a memset of a buffer of the same pixels and an
// empty paint of a plain widget of the same size (the toolkit's own cost).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstring>
#include <vector>

#include "doc/quorvel_doc.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/canvas_view.h"

namespace {

const QSize kFullHd(1920, 1080);

// Shows a client area of exactly size, as the tests do.
void SetClientSize(CScrollView* view, QSize size) {
  for (int attempt = 0; attempt < 10 && view->GetClientRect().size() != size; ++attempt) {
    view->resize(view->size() + size - view->GetClientRect().size());
    QApplication::processEvents();
  }
}

// The view's whole repaint of a 1920 x 1080 client area, at the zoom of the argument: at
// 2x the same screen shows a quarter of the cells, each drawn four times as large.
void PaintCanvasAt(benchmark::State& state, int zoom) {
  auto* doc = new CQuorvelDoc;
  doc->m_bAutoDelete = false;
  if (!doc->OnNewDocument()) {
    state.SkipWithError("no document");
    return;
  }
  CCellGrid& grid = *doc->GetPicture()->grid;
  grid.Resize(240, 68);
  unsigned seed = 12345;
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      seed = seed * 1103515245u + 12345u;
      grid.SetCell(x, y, static_cast<cell>(seed >> 16));
    }
  auto* view = new CCanvasView;
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  doc->AddView(view);
  view->OnInitialUpdate();
  view->SetZoom(zoom);
  view->show();
  SetClientSize(view, kFullHd);
  if (view->GetClientRect().size() != kFullHd) state.SkipWithError("client area not 1920 x 1080");
  for (auto _ : state) view->viewport()->repaint();
  state.SetItemsProcessed(state.iterations() * kFullHd.width() * kFullHd.height());
  delete view;
  doc->m_bAutoDelete = true;
  doc->OnCloseDocument();
}

void BM_PaintCanvas(benchmark::State& state) { PaintCanvasAt(state, 1); }
BENCHMARK(BM_PaintCanvas)->Unit(benchmark::kMicrosecond);

void BM_PaintCanvasZoom(benchmark::State& state) { PaintCanvasAt(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_PaintCanvasZoom)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

class CEmptyWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter painter(this); }
};

void BM_PaintEmpty(benchmark::State& state) {
  CEmptyWidget widget;
  widget.setAttribute(Qt::WA_OpaquePaintEvent);
  widget.resize(kFullHd);
  widget.show();
  QApplication::processEvents();
  for (auto _ : state) widget.repaint();
  state.SetItemsProcessed(state.iterations() * kFullHd.width() * kFullHd.height());
}
BENCHMARK(BM_PaintEmpty)->Unit(benchmark::kMicrosecond);

void BM_PaintMemset(benchmark::State& state) {
  // The 24-bit buffer of a 1080p repaint (stride 1924 pixels).
  std::vector<std::uint8_t> bytes(3u * 1924u * 1080u);
  int value = 0;
  for (auto _ : state) {
    std::memset(bytes.data(), value++ & 0xFF, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFullHd.width() * kFullHd.height());
}
BENCHMARK(BM_PaintMemset)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
