// The film and the play of a picture painted in the window: a frame inside a stroke is the live
// canvas after that mouse move, Play ends on the replay and any press, key or command stops it
// with nothing changed, and Export Film writes what pelluma-cli timelapse writes.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Playback.h"
#include "cli/TimelapseCommand.h"
#include "document/PictureFile.h"
#include "timelapse/FrameFolderWriter.h"
#include "timelapse/FramePlan.h"
#include "timelapse/TimelapseTestSupport.h"

namespace pelluma {
namespace {

using testing::PpmImage;
using testing::RgbRows;
using testing::WindowHarness;

int Timelapse(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  return RunTimelapseCommand(args, out, err, false);
}

PpmImage Canvas(WindowHarness& h) { return RgbRows(h.Pixels(), h.Window().Layout.StripTop); }

// Three strokes in three paints, one watery, of 30, 45 and 25 points; the canvas after the
// press and after every move, in order: live[n - 1] shows the first n painted points.
std::vector<PpmImage> PaintThreeStrokes(WindowHarness& h) {
  h.Timer();                                                     // the strip drawn: live steps paint
  h.LeftClick(testing::MouseX(WaterSlot), testing::SwatchRowY);  // joined strokes
  std::vector<PpmImage> live;
  const int slots[] = {4, 9, 13}, points[] = {30, 45, 25};
  for (int s = 0; s < 3; ++s) {
    h.LeftClick(testing::MouseX(slots[s]), testing::SwatchRowY);
    int x = 100 + 250 * s, y = 80 + 40 * s;
    h.LeftDown(x, y);
    live.push_back(Canvas(h));
    for (int i = 1; i < points[s]; ++i) {
      x += 5 + i % 4, y += (i / 6) % 2 ? 4 : -2;
      h.Move(x, y);
      live.push_back(Canvas(h));
    }
    h.LeftUp(x, y);
  }
  return live;
}

TEST(WindowFilm, AFrameInsideAStrokeIsTheLiveCanvasAfterThatMouseMove) {
  testing::ScratchFolder scratch;
  WindowHarness h;
  const std::vector<PpmImage> live = PaintThreeStrokes(h);
  h.Host().QueueChoice("picture.qfo");
  h.Menu(CM_FILESAVEAS);
  ASSERT_TRUE(std::filesystem::exists("picture.qfo"));
  ASSERT_EQ(TallyStrokes(**ReadPicture("picture.qfo")).paintedPoints, 100);
  ASSERT_EQ(Timelapse({"picture.qfo", "frames", "--seconds", "1.4", "--fps", "5", "--hold", "0"}), 0);
  const std::vector<std::int64_t> plan = PlanFrames(**ReadPicture("picture.qfo"), 7);
  ASSERT_EQ(plan, (std::vector<std::int64_t>{15, 29, 43, 58, 72, 86, 100}));  // all but the last inside strokes
  for (std::size_t k = 0; k < plan.size(); ++k)
    EXPECT_EQ(testing::ReadPng("frames/" + FrameFolderWriter::FrameName(std::int64_t(k) + 1, 5, ".png")),
              live[std::size_t(plan[k]) - 1])
        << "frame " << k + 1 << ", after " << plan[k] << " points";
}

TEST(WindowFilm, PlayPaintsThePictureAgainAndEndsOnTheReplay) {
  testing::ScratchFolder scratch;
  WindowHarness h;
  const std::vector<PpmImage> live = PaintThreeStrokes(h);  // the last stroke in the point buffer, unsaved
  ScribbleWindow& w = h.Window();
  const PpmImage before = RgbRows(h.Pixels(), h.Pixels().Height());
  const auto pointCount = w.Recorder.PointCount();
  const int records = w.Picture->Count();
  h.Menu(CM_PLAYPACE5);  // 100 ticks of 50 ms
  EXPECT_TRUE(w.CommandChecked(CM_PLAYPACE5));
  h.Menu(CM_VIEWPLAY);
  ASSERT_TRUE(w.Playing);
  EXPECT_EQ(Canvas(h).rgb.find_first_not_of('\xff'), std::string::npos);  // the canvas cleared
  h.Timer();
  EXPECT_EQ(Canvas(h), live[0]);  // ceil(100 / 100): the first press
  for (int t = 2; t <= 43; ++t) h.Timer();
  EXPECT_EQ(Canvas(h), live[42]);  // inside the second stroke, as it was painted live
  h.LeftDown(300, 300);            // a press stops it: the whole picture, nothing painted
  EXPECT_FALSE(w.Playing);
  EXPECT_EQ(RgbRows(h.Pixels(), h.Pixels().Height()), before);
  h.LeftUp(300, 300);
  EXPECT_EQ(w.Recorder.PointCount(), pointCount);

  h.Menu(CM_VIEWPLAY);
  for (int t = 1; t <= 100; ++t) h.Timer();
  ASSERT_TRUE(w.Playing);
  const PpmImage last = Canvas(h);
  h.Timer();  // the tick after the last frame ends the play
  EXPECT_FALSE(w.Playing);
  EXPECT_EQ(RgbRows(h.Pixels(), h.Pixels().Height()), before);
  EXPECT_TRUE(w.Modified);
  EXPECT_EQ(w.Recorder.PointCount(), pointCount);
  EXPECT_EQ(w.Picture->Count(), records);
  h.Host().QueueChoice("picture.qfo");
  h.Menu(CM_FILESAVEAS);
  EXPECT_EQ(last, testing::ReplayedCanvas(**ReadPicture("picture.qfo")));  // the replay, exactly

  struct Stop {
    const char* what;
    Message message;
  };
  for (const Stop& stop : {Stop{"key", Message{WM_KEYDOWN, 0, 0}}, Stop{"Play Painting", CommandMessage(CM_VIEWPLAY)},
                           Stop{"a pace", CommandMessage(CM_PLAYPACE30)}}) {
    h.Menu(CM_VIEWPLAY);
    for (int t = 1; t <= 20; ++t) h.Timer();
    h.Host().Deliver(stop.message);
    EXPECT_FALSE(w.Playing) << stop.what;
    EXPECT_EQ(RgbRows(h.Pixels(), h.Pixels().Height()), before) << stop.what;
  }
  EXPECT_TRUE(w.CommandChecked(CM_PLAYPACE30));  // the command that stopped it was carried out
}

TEST(WindowFilm, ExportFilmWritesWhatTheTimelapseCommandWrites) {
  testing::ScratchFolder scratch;
  const testing::ScriptResult run = testing::RunScript(
      "timer\n"
      "down left 40 520\nup left 40 520\n"  // a tube
      "down left 100 100\nmove 140 120\nmove 190 110\nmove 260 160\nup left 260 160\n"
      "down left 300 300\nmove 320 260\nmove 330 200\nup left 330 200\n"
      "choose picture.qfo\nmenu saveas\n"
      "down left 500 100\nmove 560 140\nmove 600 200\n"  // in the buffer, a stroke going on
      "choose film.webp\nmenu exportfilm\n"
      "choose frames\nmenu exportfilm\n"
      "up left 600 200\nmenu save\n"
      "choose no-such-folder/film.webp\nmenu exportfilm\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The picture's own name, kept absolute, with the film's extension.
  const std::string film = (std::filesystem::current_path() / "picture.webp").string();
  EXPECT_NE(run.out.find("dialog: saveas: " + film + "\n"), std::string::npos) << run.out;
  // The box names the film first, then says why in a sentence.
  EXPECT_NE(run.out.find("message: Film not exported: \"film.webp\": The folder \""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("no-such-folder\" does not exist.\n"), std::string::npos) << run.out;
  ASSERT_EQ(Timelapse({"picture.qfo", "cli.webp"}), 0);
  ASSERT_EQ(Timelapse({"picture.qfo", "cli-frames"}), 0);
  EXPECT_EQ(testing::FileContents("film.webp"), testing::FileContents("cli.webp"));
  const auto names = testing::SortedNames("frames");
  EXPECT_EQ(names, testing::SortedNames("cli-frames"));
  EXPECT_EQ(names.size(), 10u + 50u);  // every painted point a frame, and 2 s of hold
  for (const std::string& name : names)
    EXPECT_EQ(testing::FileContents("frames/" + name), testing::FileContents("cli-frames/" + name)) << name;
}

TEST(WindowFilm, ACancelledExportLeavesNothing) {
  testing::ScratchFolder scratch;
  WindowHarness h;
  PaintThreeStrokes(h);
  const auto before = testing::SortedNames(".");
  h.Host().CancelTasks(true);
  for (const char* name : {"film.webp", "frames"}) {
    h.Host().QueueChoice(name);
    h.Menu(CM_FILEEXPORTFILM);
    EXPECT_EQ(testing::SortedNames("."), before) << name;
  }
  EXPECT_EQ(h.Log().find("message:"), std::string::npos) << h.Log();  // a cancel is no failure
}

}  // namespace
}  // namespace pelluma
