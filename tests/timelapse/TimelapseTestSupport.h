// Test support for the time-lapse: seeded random pictures that use every kind of entry a record
// may hold, pixel comparison row by row, and the PNG and WebP files read back.
#pragma once
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "document/PictureDocument.h"
#include "support/TestFiles.h"
#include "support/WindowHarness.h"
#include "surface/PixelArray.h"

namespace pelluma::testing {

struct RandomPictureShape {
  int records = 6;
  int width = 160;  // the points fall a little beyond a canvas of this size
  int height = 120;
};

// Strokes of both kinds, opaque and watery paint, brushes 0 to 13, several strokes to a record,
// strokes carried over by the continue code, points after an end code, records cut short by an
// early empty entry, records of 2046 entries with a start or a point in the last, and points
// before the first start.
PictureDocument RandomPicture(std::uint32_t seed, const RandomPictureShape& shape = {});

// A picture of real strokes as the window records them: `strokes` strokes of a few dozen points
// each, with a change of paint every few strokes, on the 1024 x 508 canvas.
PictureDocument RecordedPicture(std::uint32_t seed, int strokes);

// The picture cut, independently of the stroke cursor, before the (count + 1)-th of the entries
// the replay reads that `counts` picks.
PictureDocument CutBefore(const PictureDocument& picture, std::int64_t count, bool (*counts)(PointEntry));

// The picture cut before its (points + 1)-th painted entry (a stroke start or an ordinary
// point): what the window had recorded after that mouse position.
PictureDocument FirstPainted(const PictureDocument& picture, std::int64_t points);

// The canvas rows (1024 x 508) of a fresh window's first repaint of `picture`, as render writes them.
PpmImage ReplayedCanvas(const PictureDocument& picture);

// One joined stroke per entry of `points`, of that many painted points each (its start and the
// points after it), every point 2 pixels right of the one before, so that every one paints.
PictureDocument LineStrokes(const std::vector<int>& points);

// Rows 0 .. rows - 1 of the array as RGB bytes, read through Row only.
PpmImage RgbRows(const PixelArray& pixels, int rows);

PpmImage ReadPng(const std::filesystem::path& path);

struct WebPFrame {
  int startMs = 0;
  int endMs = 0;
  PpmImage image;
};
// Every frame as shown, with its display time; empty when the file does not decode.
std::vector<WebPFrame> DecodeWebP(const std::filesystem::path& path);

}  // namespace pelluma::testing
