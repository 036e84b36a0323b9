/*
 * Builds pictures from seeds or stroke lengths, cuts them at a chosen entry, and turns canvases,
 * PNG files and WebP films into the same plain RGB image, so that tests can compare them with ==.
 * A typical check cuts a picture with CutBefore, replays the cut on a fresh canvas and compares
 * the result with a decoded frame. The cut counts entries itself and does not use the cursor under
 * test, so the two can disagree. The decoders report failure as an empty result, which then fails
 * the comparison in the test.
 */
#include "timelapse/TimelapseTestSupport.h"

#include <png.h>
#include <webp/demux.h>

#include <algorithm>

#include "document/PointRecorder.h"
#include "timelapse/ReplayCanvas.h"
#include "timelapse/StrokeCursor.h"

namespace pelluma::testing {
namespace {

std::unique_ptr<StrokeRecord> MakeRecord(const StrokePaint& paint, const PointBlock& points) {
  return std::make_unique<StrokeRecord>(paint, paint.BrushSize, points);
}

}  // namespace

PictureDocument RandomPicture(std::uint32_t seed, const RandomPictureShape& shape) {
  std::mt19937 random(seed);
  // Picks are drawn one after another from a single generator, so adding, removing or reordering a
  // pick changes everything that follows it for the same seed.
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  static constexpr std::uint8_t sizes[] = {0, 1, 2, 3, 4, 5, 8, 13};
  PictureDocument picture;
  int x = shape.width / 2, y = shape.height / 2;
  // A random walk from the centre, at most 9 pixels a step on each axis and held within 12 pixels
  // of the canvas. For a width of 160, x stays in -12 to 172, so clipping at the edges is
  // exercised too.
  const auto point = [&] {
    x = std::clamp(x + pick(-9, 9), -12, shape.width + 12);
    y = std::clamp(y + pick(-9, 9), -12, shape.height + 12);
    return PointEntry{std::int16_t(x), std::int16_t(y)};
  };
  for (int r = 0; r < shape.records; ++r) {
    const StrokePaint paint{std::uint8_t(pick(0, 2) == 0 ? 0 : pick(1, 40)), std::uint8_t(pick(0, 200)),
                            std::uint8_t(pick(0, 200)), std::uint8_t(pick(0, 200)),
                            sizes[pick(0, int(std::size(sizes)) - 1)]};
    PointBlock points;
    // Entries past the chosen length stay empty.
    points.fill(CodeEntry(EmptyCode));
    // Most records are short; some are filled to the last entry, as a long stroke fills them.
    const int length = pick(0, 4) == 0 ? PointBufferSize : pick(0, 300);
    for (int i = 0; i < length; ++i) {
      // Out of 100 rolls, 0 to 2 make a joined start, 3 to 5 a dab start, 6 and 7 an end code and
      // 8 a continue code; the rest are points. In a completely filled record, roll 8 gives a
      // point as well.
      const int roll = pick(0, 99);
      if (i == 0 && r == 0 && roll < 20) {
        points[std::size_t(i)] = point();  // a point before any start
      } else if (roll < 6) {
        const PointEntry at = point();
        const std::int16_t offset = roll < 3 ? JoinedStartOffset : DabStartOffset;
        // A start is stored as its position with the offset added to both coordinates; the size of
        // the offset tells the two kinds apart.
        points[std::size_t(i)] = {std::int16_t(at.x + offset), std::int16_t(at.y + offset)};
      } else if (roll < 8) {
        points[std::size_t(i)] = CodeEntry(EndCode);
      } else if (roll < 9 && length < PointBufferSize) {
        points[std::size_t(i)] = CodeEntry(ContinueCode);
      } else {
        points[std::size_t(i)] = point();
      }
    }
    const int tail = pick(0, 5);
    if (tail <= 2) points[LastPointIndex] = CodeEntry(ContinueCode);  // the stroke goes on
    // Puts an empty entry in the middle with filled ones behind it. With a length of 300, entry
    // 150 becomes empty while 151 to 299 keep their contents, which the replay must not read.
    if (tail == 3 && length > 10 && length < PointBufferSize) points[std::size_t(length / 2)] = CodeEntry(EmptyCode);
    picture.Append(MakeRecord(paint, points));
  }
  return picture;
}

PictureDocument RecordedPicture(std::uint32_t seed, int strokes) {
  std::mt19937 random(seed);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  PictureDocument picture;
  PointRecorder recorder;
  StrokePaint paint{0, 200, 40, 10, 9};
  for (int s = 0; s < strokes; ++s) {
    // The paint changes at strokes 0, 3, 6 and so on, so the initial value above is replaced
    // before it is used.
    if (s % 3 == 0)
      paint = {std::uint8_t(pick(0, 1) * pick(1, 30)), std::uint8_t(pick(0, 220)), std::uint8_t(pick(0, 220)),
               std::uint8_t(pick(0, 220)), std::uint8_t(pick(1, 40))};
    int x = pick(0, 1023), y = pick(0, 507);
    recorder.BeginStroke(picture, paint, true, x, y, pick(0, 5) != 0);
    for (int i = pick(5, 60); i > 0; --i) {
      x = std::clamp(x + pick(-25, 25), 0, 1023);
      y = std::clamp(y + pick(-25, 25), 0, 508);
      recorder.AppendPoint(picture, x, y);
    }
    recorder.CloseStroke(picture);
  }
  // The recorder holds the latest points in its own buffer; without this call they would be
  // missing from the picture.
  recorder.StoreBuffer(picture);
  return picture;
}

PictureDocument LineStrokes(const std::vector<int>& points) {
  PictureDocument picture;
  PointRecorder recorder;
  for (std::size_t s = 0; s < points.size(); ++s) {
    // Four rows, 60, 180, 300 and 420, are used in turn, so up to four strokes do not overlap.
    const int y = 60 + 120 * int(s % 4);
    const StrokePaint paint{std::uint8_t(s % 2 ? 6 : 0), std::uint8_t(40 * s), 90, 160, 7};
    recorder.BeginStroke(picture, paint, true, 40, y, true);
    // The press is the first point, so the loop adds one fewer. x = 40 + 2 * i stays on the
    // 1024-pixel canvas for strokes of up to 492 points.
    for (int i = 1; i < points[s]; ++i) recorder.AppendPoint(picture, 40 + 2 * i, y + (i / 40) % 3);
    recorder.CloseStroke(picture);
  }
  recorder.StoreBuffer(picture);
  return picture;
}

PictureDocument CutBefore(const PictureDocument& picture, std::int64_t count, bool (*counts)(PointEntry)) {
  PictureDocument cut;
  std::int64_t seen = 0;
  for (int r = 0; r < picture.Count(); ++r) {
    auto record = std::make_unique<StrokeRecord>(picture.Record(r));
    for (int i = 0; i < ReplayedEntries(*record); ++i) {
      // seen goes up only for entries that counts accepts. With count = 2 the third such entry
      // finds seen at 2 and is where the cut falls; with count = 0 it is the first. If there are
      // too few, the whole picture is copied.
      if (counts(record->Points[std::size_t(i)]) && seen++ == count) {
        // Clears through to the record's end, so a continue code in the last entry goes too. The
        // record is a copy, and the source picture stays as it was.
        std::fill(record->Points.begin() + i, record->Points.end(), CodeEntry(EmptyCode));
        cut.Append(std::move(record));
        return cut;
      }
    }
    cut.Append(std::move(record));
  }
  return cut;
}

PictureDocument FirstPainted(const PictureDocument& picture, std::int64_t points) {
  return CutBefore(picture, points, IsPaintedEntry);
}

PpmImage ReplayedCanvas(const PictureDocument& picture) {
  constexpr CanvasShape window{1024, 728, 508};
  // The canvas is built at full window height, but only the rows above the strip at 508 are
  // returned.
  ReplayCanvas canvas(window);
  canvas.Replay().ReplayPicture(picture);
  return RgbRows(canvas.Pixels(), window.stripTop);
}

PpmImage RgbRows(const PixelArray& pixels, int rows) {
  PpmImage image{pixels.Width(), rows, {}};
  image.rgb.reserve(std::size_t(rows) * pixels.Width() * 3);
  for (int y = 0; y < rows; ++y) {
    const PixelArray::Word* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const Colour c = PixelArray::FromWord(row[x]);
      // Red, green, blue is also the byte order ReadPng and DecodeWebP produce.
      image.rgb += {char(RedOf(c)), char(GreenOf(c)), char(BlueOf(c))};
    }
  }
  return image;
}

PpmImage ReadPng(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  // Must be set between the two read calls: it makes libpng convert to three bytes a pixel, and
  // PNG_IMAGE_SIZE below depends on it.
  png.format = PNG_FORMAT_RGB;
  PpmImage image{int(png.width), int(png.height), std::string(PNG_IMAGE_SIZE(png), '\0')};
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
  return image;
}

std::vector<WebPFrame> DecodeWebP(const std::filesystem::path& path) {
  const Bytes bytes = FileContents(path);
  // This only points into bytes, which must therefore outlive the decoder.
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return {};
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return {};
  WebPAnimInfo info;
  std::vector<WebPFrame> frames;
  if (WebPAnimDecoderGetInfo(decoder, &info)) {
    int shownUntil = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
      std::uint8_t* rgba = nullptr;
      int timestamp = 0;  // the end of the frame's display time
      if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        // One bad frame discards those before it, so a damaged film cannot pass as a shorter one.
        // Leaving by break still reaches the delete below.
        frames.clear();
        break;
      }
      // The decoder gives only end times, so each frame starts where the one before it ended, the
      // first at 0.
      WebPFrame frame{shownUntil, timestamp, {int(info.canvas_width), int(info.canvas_height), {}}};
      const std::size_t pixels = std::size_t(info.canvas_width) * info.canvas_height;
      frame.image.rgb.reserve(pixels * 3);
      for (std::size_t i = 0; i < pixels; ++i) {
        // The five extra bytes make the image longer than its size allows, so it cannot equal a
        // proper one.
        if (rgba[4 * i + 3] != 255) frame.image.rgb += "alpha";  // every pixel must be opaque
        // Copies the colour and skips the fourth byte. The buffer belongs to the decoder and is
        // reused for the next frame, so the pixels have to be copied now.
        frame.image.rgb.append(reinterpret_cast<const char*>(rgba + 4 * i), 3);
      }
      frames.push_back(std::move(frame));
      shownUntil = timestamp;
    }
  }
  WebPAnimDecoderDelete(decoder);
  return frames;
}

}  // namespace pelluma::testing
