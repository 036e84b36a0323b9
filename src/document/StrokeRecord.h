// One stored block of the picture: the paint and a copy of all 2046 buffer entries.
#pragma once
#include <cstdint>

#include "document/PointCodes.h"

namespace pelluma {

struct StrokeRecord {
  StrokeRecord(const StrokePaint& paint, std::uint8_t secondSize, const PointBlock& points)
      : Paint(paint), SecondSize(secondSize), Points(points) {}

  StrokePaint Paint;
  std::uint8_t SecondSize;  // written equal to Paint.BrushSize; kept only to write it back
  PointBlock Points;        // codes included; unused entries hold EmptyCode
};

}  // namespace pelluma
