// The timelapse subcommand: checks what it is asked, then paints the frames into the film's
// writer, which puts the film under its name only once it is complete.
#include "cli/TimelapseCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "cli/CommandArguments.h"
#include "cli/RenderCommand.h"
#include "document/PictureFile.h"
#include "timelapse/MakeFilm.h"
#include "timelapse/NumberText.h"

namespace pelluma {
namespace {

constexpr const char* Usage =
    "usage: pelluma-cli timelapse PICTURE.qfo OUT.webp|OUT [--seconds S] [--fps F] [--scale K] [--hold H]\n";

struct FilmRequest : FilmSettings {
  std::string picture;
  std::string out;
};

// The request, or what is wrong with the command line.
Expected<FilmRequest> ParseRequest(const std::vector<std::string>& args) {
  FilmRequest request;
  const auto wrong = [](std::string reason) { return Status::Failure(std::move(reason)); };
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      files.push_back(a);
      continue;
    }
    if (i + 1 == args.size()) return wrong(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--seconds") {
      const auto s = DecimalIn(v, 0.1, 3600);
      if (!s) return wrong("--seconds must be a number from 0.1 to 3600, not \"" + v + "\"");
      request.seconds = *s;
    } else if (a == "--fps") {
      const auto f = WholeNumberIn(v, 1, 60);
      if (!f) return wrong("--fps must be a whole number from 1 to 60, not \"" + v + "\"");
      request.fps = *f;
    } else if (a == "--scale") {
      const auto k = WholeNumberIn(v, 1, 4);
      if (!k || *k == 3) return wrong("--scale must be 1, 2 or 4, not \"" + v + "\"");
      request.scale = *k;
    } else if (a == "--hold") {
      const auto h = DecimalIn(v, 0, 60);
      if (!h) return wrong("--hold must be a number of seconds from 0 to 60, not \"" + v + "\"");
      request.hold = *h;
    } else {
      return wrong("unknown option " + a);
    }
  }
  if (files.size() != 2) return wrong("a picture and an output name are needed");
  request.picture = files[0];
  request.out = files[1];
  return request;
}

// On a terminal, one line on standard error rewritten in place, at most ten times a second.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  ProgressLine(std::ostream& err, bool shown) : err_(err), shown_(shown) {}

  void Show(std::int64_t done, std::int64_t total) {
    if (!shown_) return;
    const auto now = Clock::now();
    if (done < total && now - lastShown_ < std::chrono::milliseconds(100)) return;
    lastShown_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double left = done > 0 ? elapsed * double(total - done) / double(done) : 0;
    char line[160];
    std::snprintf(line, sizeof line, "\rframe %lld of %lld, %.1f s", (long long)done, (long long)total, elapsed);
    err_ << line;
    if (done < total) {
      std::snprintf(line, sizeof line, ", about %.0f s left", std::ceil(left));
      err_ << line;
    }
    err_ << "\x1b[K" << std::flush;  // clears what a longer line before left
  }
  void End() {
    if (shown_) err_ << "\n" << std::flush;
  }

 private:
  std::ostream& err_;
  bool shown_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastShown_{};
};

volatile std::sig_atomic_t StopSignal = 0;

// While it lives, Ctrl+C, a hang-up or a termination ends the film after the frame in hand, so
// that the unfinished film is cleared away instead of left behind.
class StopOnSignals {
 public:
  StopOnSignals() {
    StopSignal = 0;
    for (std::size_t i = 0; i < std::size(Signals); ++i)
      previous_[i] = std::signal(Signals[i], [](int s) { StopSignal = s; });
  }
  ~StopOnSignals() {
    for (std::size_t i = 0; i < std::size(Signals); ++i) std::signal(Signals[i], previous_[i]);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  static constexpr int Signals[] = {SIGINT, SIGHUP, SIGTERM};
  void (*previous_[std::size(Signals)])(int);
};

}  // namespace

int RunTimelapseCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool terminal) {
  if (RefuseRepeatedOption(args, "timelapse", Usage, err)) return 2;
  const Expected<FilmRequest> parsed = ParseRequest(args);
  if (!parsed.Ok()) {
    err << "pelluma-cli timelapse: " << parsed.Error() << "\n" << Usage;
    return 2;
  }
  const FilmRequest& request = *parsed;
  const auto fail = [&](const std::string& name, const std::string& reason) {
    err << "pelluma-cli timelapse: " << name << ": " << reason << "\n";
    return 1;
  };
  if (!FilmKindOf(request.out)) return fail(request.out, UnknownFilmExtension);
  const PictureReadResult read = ReadPicture(request.picture);
  if (!read.Ok()) return fail(request.picture, read.Error());

  ProgressLine progress(err, terminal);
  Status made = Status::Success();
  {
    const StopOnSignals stop;
    made = MakeFilm(**read, WindowCanvas, request.out, request, [&](std::int64_t done, std::int64_t total) {
      progress.Show(done, total);
      return StopSignal == 0;
    });
  }
  progress.End();
  if (const int signal = StopSignal; !made.Ok() && signal != 0) {
    err << "pelluma-cli timelapse: " << request.out << ": stopped, nothing written\n";
    std::raise(signal);  // ends as the signal would have, unless the signal is ignored
    return 1;
  }
  if (!made.Ok()) return fail(request.out, made.Error());
  return 0;
}

}  // namespace pelluma
