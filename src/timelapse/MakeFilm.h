// A picture's whole film, from the settings to the file or folder under its name: what
// `pelluma-cli timelapse` and the window's Export Film both make, byte for byte the same.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "document/PictureDocument.h"
#include "files/Status.h"
#include "timelapse/Film.h"
#include "timelapse/ReplayCanvas.h"

namespace pelluma {

struct FilmSettings {
  double seconds = 10;
  std::int64_t fps = 25;
  std::int64_t scale = 1;  // 1, 2 or 4
  double hold = 2;         // seconds the last frame is held
  int threads = 0;         // frames coded at the same time; 0 for one per core
};

enum class FilmKind { WebP, Frames };

// OUT.webp is an animated WebP; a name without an extension, or a folder, a folder of frames.
std::optional<FilmKind> FilmKindOf(const std::filesystem::path& out);

// The frames planned for the film (the hold not counted).
std::int64_t PlannedFrames(const FilmSettings& settings);

// Why a film cannot go under a name whose extension is neither .webp nor none (FilmKindOf).
extern const char* const UnknownFilmExtension;

// Paints the film of `picture` on a fresh client area of `shape` and puts it under `out`. Fails
// with the reason, also when the progress said to stop; nothing is left behind then.
Status MakeFilm(const PictureDocument& picture, CanvasShape shape, const std::filesystem::path& out,
                const FilmSettings& settings, const FilmProgress& progress);

}  // namespace pelluma
