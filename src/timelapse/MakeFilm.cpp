/*
 * Turns a picture into a film on disk. The output name picks the kind of writer, the settings give
 * a frame count, and the plan spreads it over the painted points; the writer is then opened and
 * fed by PaintFilm from a fresh canvas. A failing step ends the film with its reason, and Finish
 * is reached only when every planned frame was painted and taken.
 */
#include "timelapse/MakeFilm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "image/ImageWriter.h"
#include "painting/TiledReplay.h"
#include "timelapse/FrameFolderWriter.h"
#include "timelapse/FramePlan.h"
#include "timelapse/WebPFilmWriter.h"

namespace pelluma {
namespace {

// The film's writer, started; fails when the film cannot go where it is asked.
Expected<std::unique_ptr<FrameSink>> OpenFilm(const std::filesystem::path& out, FilmKind kind, CanvasShape shape,
                                              const FilmSettings& settings, std::int64_t frames) {
  const int scale = int(settings.scale);
  const int threads = settings.threads > 0 ? settings.threads : ReplayThreadCount();
  if (kind == FilmKind::WebP)
    return StartWebPFilm(out, shape.width, shape.stripTop, scale, int(settings.fps),
                         int(std::llround(settings.hold * 1000)), threads);
  // The hold is whole frames here but milliseconds for WebP: 2.5 seconds at 30 a second are 75
  // frames, or 2500.
  const std::int64_t holdFrames = std::llround(settings.hold * double(settings.fps));
  // The frames are written as render writes its image.
  const auto writePng = [](const std::filesystem::path& path, const PixelArray& pixels, int rows) {
    return WriteImage(path, pixels, rows);
  };
  // The hold's repeats are numbered files too, so they count towards the digits.
  auto folder =
      std::make_unique<FrameFolderWriter>(out, ".png", writePng, scale, holdFrames, frames + holdFrames, threads);
  if (Status started = folder->Start(); !started.Ok()) return started;
  return std::unique_ptr<FrameSink>(std::move(folder));
}

}  // namespace

const char* const UnknownFilmExtension =
    "Unknown extension: a film's name ends in .webp (an animated WebP) or has no extension (a folder of "
    "frames).";

std::optional<FilmKind> FilmKindOf(const std::filesystem::path& out) {
  std::error_code ec;
  // Asked before the extension, so an existing folder named old.webp still means frames.
  if (!out.has_filename() || std::filesystem::is_directory(out, ec)) return FilmKind::Frames;
  std::string ext = out.extension().string();
  // tolower is undefined for most negative values, which a plain char may hold, hence the unsigned
  // char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".webp") return FilmKind::WebP;
  if (ext.empty()) return FilmKind::Frames;
  return std::nullopt;
}

std::int64_t PlannedFrames(const FilmSettings& settings) {
  // 0.01 seconds at 30 a second round to 0, which is raised to 1.
  return std::max<std::int64_t>(1, std::llround(settings.seconds * double(settings.fps)));
}

Status MakeFilm(const PictureDocument& picture, CanvasShape shape, const std::filesystem::path& out,
                const FilmSettings& settings, const FilmProgress& progress) {
  const std::optional<FilmKind> kind = FilmKindOf(out);
  if (!kind) return Status::Failure(UnknownFilmExtension);
  const std::vector<std::int64_t> plan = PlanFrames(picture, PlannedFrames(settings));
  // The plan's size is passed, not PlannedFrames: a picture with few points has fewer frames.
  Expected<std::unique_ptr<FrameSink>> opened = OpenFilm(out, *kind, shape, settings, std::int64_t(plan.size()));
  if (!opened.Ok()) return opened.AsStatus();
  // The sink goes before this returns: an unfinished film with it.
  const std::unique_ptr<FrameSink> sink = std::move(*opened);
  ReplayCanvas canvas(shape);
  if (Status painted = PaintFilm(picture, plan, canvas, *sink, progress); !painted.Ok()) return painted;
  return sink->Finish();
}

}  // namespace pelluma
