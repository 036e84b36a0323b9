// The client view's repaint at each zoom step, side by side with 100 %: the part a painting
// step changes (a 64 x 64 block, as a wide dab's step does) and the whole client (a replay's
// end, an exposure). Args: the index of the zoom step (0 = 50 % … 6 = 300 %), then 0 for the
// block and 1 for the whole client.
// Run: zoomed_paint_bench (offscreen unless QT_QPA_PLATFORM says otherwise).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <cstdlib>

#include "framework/Zoom.h"
#include "qt/ClientView.h"
#include "support/BenchRandom.h"

namespace pelluma {
namespace {

void BM_ClientViewRepaint(benchmark::State& state) {
  const ZoomStep zoom = ZoomSteps[std::size_t(state.range(0))];
  const bool whole = state.range(1) == 1;
  PixelArray pixels(1024, 728);
  BenchRandom r(728);
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x)
      pixels.Set(x, y, Rgb(std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(0, 255)), std::uint8_t(r.In(0, 255))));
  ClientView view(pixels, [](const Message&) { return true; });
  view.SetZoom(zoom);
  QImage screen(view.size(), QImage::Format_RGB32);
  // The screen pixels of client pixels (300, 200) to (363, 263), or of the whole client.
  const QRect block(300 * zoom.shown / zoom.client, 200 * zoom.shown / zoom.client, ZoomedLength(64, zoom),
                    ZoomedLength(64, zoom));
  const QRegion region = whole ? QRegion(view.rect()) : QRegion(block);
  for (auto _ : state) {
    view.render(&screen, QPoint(), region, QWidget::RenderFlags());
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetLabel(std::to_string(zoom.Percent()) + " % " + (whole ? "whole client" : "64 x 64 block"));
}
BENCHMARK(BM_ClientViewRepaint)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelluma

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
