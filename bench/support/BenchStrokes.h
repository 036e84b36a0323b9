// The strokes the painting benchmarks draw: recorded as a picture for the replay and drawn by
// Qt's raster painter for comparison, from the same points.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/PointRecorder.h"

#ifdef PELLUMA_BENCH_WITH_QT
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#endif

namespace pelluma {

inline constexpr int BenchWidth = 1024, BenchHeight = 728;
inline constexpr std::int16_t BenchStripTop = 508;

struct BenchStroke {
  StrokePaint paint;
  bool joined = true;
  std::vector<PointEntry> points;
};

// The strokes as the window records them, one after the other with the left button.
inline PictureDocument RecordStrokes(const std::vector<BenchStroke>& strokes) {
  PictureDocument picture(LargestPictureCapacity, 50);
  PointRecorder recorder;
  for (const BenchStroke& s : strokes) {
    recorder.BeginStroke(picture, s.paint, true, s.points[0].x, s.points[0].y, s.joined);
    for (std::size_t i = 1; i < s.points.size(); ++i) recorder.AppendPoint(picture, s.points[i].x, s.points[i].y);
    recorder.CloseStroke(picture);
  }
  (void)recorder.StoreBuffer(picture);
  return picture;
}

#ifdef PELLUMA_BENCH_WITH_QT
// The same strokes with round caps and joins, the same widths and colours, no antialiasing;
// watery paint as the colour at the opacity of its weight in the mix, 8 / (Dilution + 8).
inline void DrawWithQPainter(const std::vector<BenchStroke>& strokes, QImage& image) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(0, 0, BenchWidth, BenchStripTop);
  for (const BenchStroke& s : strokes) {
    QColor colour(s.paint.Red, s.paint.Green, s.paint.Blue);
    if (s.paint.Dilution != 0) colour.setAlpha(255 * 8 / (s.paint.Dilution + 8));
    painter.setPen(QPen(colour, std::max<int>(1, s.paint.BrushSize), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygon polygon;
    for (const PointEntry& p : s.points) polygon << QPoint(p.x, p.y);
    if (s.joined)
      painter.drawPolyline(polygon);
    else
      painter.drawPoints(polygon);
  }
}
#endif

}  // namespace pelluma
