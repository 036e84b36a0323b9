// The strokes the painting benchmarks draw: recorded as a picture for the replay and drawn by
// Qt's raster painter for comparison, from the same points.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/PointRecorder.h"
#include "palette/StripLayout.h"
#include "support/BenchRandom.h"

#ifdef PELLUMA_BENCH_WITH_QT
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#endif

namespace pelluma {

inline constexpr int BenchWidth = 1024, BenchHeight = 728;
inline constexpr std::int16_t BenchStripTop = WindowStripTop;

struct BenchStroke {
  StrokePaint paint;
  bool joined = true;
  std::vector<PointEntry> points;
};

inline StrokePaint BenchPaint(BenchRandom& r, bool watery, int size, int dilutionLo = 1, int dilutionHi = 40) {
  return {std::uint8_t(watery ? r.In(dilutionLo, dilutionHi) : 0), std::uint8_t(r.In(0, 180)),
          std::uint8_t(r.In(0, 180)), std::uint8_t(r.In(0, 180)), std::uint8_t(size)};
}

// BenchRandom walks filling every record of a picture at the record limit, half of them watery.
inline std::vector<BenchStroke> RandomWalkStrokes(int records) {
  BenchRandom r(16380);
  std::vector<BenchStroke> strokes;
  for (int s = 0; s < records; ++s) {
    BenchStroke k;
    k.paint = BenchPaint(r, s % 2 == 1, r.In(1, 99));
    int x = r.In(0, BenchWidth - 1), y = r.In(0, BenchStripTop - 1);
    for (int i = 0; i < PointBufferSize - 3; ++i) {  // a start, the points and the end fill the block
      k.points.push_back({std::int16_t(x), std::int16_t(y)});
      x = std::clamp(x + r.In(-6, 6), -50, BenchWidth + 50), y = std::clamp(y + r.In(-6, 6), -50, BenchStripTop + 50);
    }
    strokes.push_back(std::move(k));
  }
  return strokes;
}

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
