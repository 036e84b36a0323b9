// pelluma-cli timelapse and render --strokes: the frames are the picture up to the planned
// painted points, the last is render's image, the WebP shows the same frames for the planned times, and every refusal
// leaves nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli/RenderCommand.h"
#include "cli/TimelapseCommand.h"
#include "document/PictureFile.h"
#include "document/PointRecorder.h"
#include "palette/StripLayout.h"
#include "timelapse/FrameFolderWriter.h"
#include "timelapse/FramePlan.h"
#include "timelapse/TimelapseTestSupport.h"

namespace pelluma::test {
namespace {

// The exit status and error text of one command run. The two runners below drop whatever went to
// standard output.
struct CommandRun {
  int status = 0;
  std::string err;
};

// Runs the command inside the test process, so relative names in args start from the test's
// current folder. With terminal left false no progress line is written, and err holds nothing but
// complaints.
CommandRun Timelapse(const std::vector<std::string>& args, bool terminal = false) {
  std::ostringstream out, err;
  const int status = RunTimelapseCommand(args, out, err, terminal);
  return {status, err.str()};
}

CommandRun Render(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = RunRenderCommand(args, out, err);
  return {status, err.str()};
}

// render's image of the picture after `strokes` strokes (all of it when negative).
PpmImage Rendered(const std::string& picture, std::int64_t strokes = -1) {
  // The image passes through a file in the current folder, which is removed again because several
  // tests count the names there. A negative count leaves the option out, so a test of a refused
  // negative count has to call Render itself. If the render fails, ReadPng gives an empty image
  // and the comparison in the test fails too.
  std::vector<std::string> args{picture, "rendered.png"};
  if (strokes >= 0) args.insert(args.end(), {"--strokes", std::to_string(strokes)});
  EXPECT_EQ(Render(args).status, 0);
  PpmImage image = ReadPng("rendered.png");
  std::filesystem::remove("rendered.png");
  return image;
}

// Pixel (x, y) of the result is pixel (x / k, y / k) of the source, with the division rounding
// down. With k = 2, columns 4 and 5 both take source column 2. The factor 3 is the bytes of one
// RGB pixel.
PpmImage Enlarged(const PpmImage& image, int k) {
  PpmImage big{image.width * k, image.height * k, {}};
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) big.rgb.append(image.rgb, (std::size_t(y / k) * image.width + x / k) * 3, 3);
  return big;
}

// Frame numbers start at 1 and are padded to five digits, so n = 1 gives frame-00001.png. An index
// k into a plan therefore belongs to file k + 1.
std::string FrameFile(const std::string& folder, std::int64_t n) {
  return folder + "/" + FrameFolderWriter::FrameName(n, 5, ".png");
}

// Entry k of the plan is the number of painted points that frame k + 1 shows. The picture must be
// readable, as the result is dereferenced unchecked.
std::vector<std::int64_t> Plan(const std::string& picture, std::int64_t frames) {
  return PlanFrames(**ReadPicture(picture), frames);
}

void WritePictureFile(const PictureDocument& picture, const std::string& name) {
  ASSERT_TRUE(WritePicture(picture, name).Ok());
}

// The canvas after the picture's first `points` painted points, cut independently of the film.
PpmImage UpToPainted(const std::string& picture, std::int64_t points) {
  return test::ReplayedCanvas(test::FirstPainted(**ReadPicture(picture), points));
}

// The frame count comes from seconds times the rate: 0.4 s at the default 25 is 10 frames, and the
// 5 frames of hold are files of their own, which makes 15 files.
TEST(Timelapse, EachPngFrameShowsItsShareOfThePaintedPointsAndTheLastIsRenderHeld) {
  test::ScratchFolder scratch;
  WritePictureFile(test::RecordedPicture(7, 30), "picture.qfo");
  // 10 frames, then 0.2 s at 25 frames a second: 5 frames of hold.
  ASSERT_EQ(Timelapse({"picture.qfo", "frames", "--seconds", "0.4", "--hold", "0.2"}).status, 0);
  const auto plan = Plan("picture.qfo", 10);
  ASSERT_EQ(plan.size(), 10u);
  EXPECT_EQ(SortedNames("frames").size(), 15u);
  for (std::size_t k = 0; k < plan.size(); ++k)
    EXPECT_EQ(ReadPng(FrameFile("frames", std::int64_t(k) + 1)), UpToPainted("picture.qfo", plan[k]))
        << "frame " << k + 1;
  const PpmImage last = Rendered("picture.qfo");
  EXPECT_EQ(last.height, WindowStripTop);
  // Frame 10 is the last one planned and 11 to 15 are the hold, so the loop starts at 10 to check
  // that the hold repeats the finished picture.
  for (int k = 10; k <= 15; ++k) EXPECT_EQ(ReadPng(FrameFile("frames", k)), last) << "frame " << k;
  EXPECT_EQ(SortedNames(".").size(), 2u);  // the picture and the film, no temporary folder
}

// A WebP film stores display times instead of repeated files, so this test looks each planned
// frame up by its time and not by its index. A frame that paints nothing new need not have an
// entry of its own.
TEST(Timelapse, TheWebPShowsTheSameFramesAtThePlannedTimes) {
  test::ScratchFolder scratch;
  WritePictureFile(test::RecordedPicture(11, 40), "picture.qfo");
  ASSERT_EQ(Timelapse({"picture.qfo", "film.webp", "--seconds", "1", "--fps", "12", "--hold", "1.5"}).status, 0);
  const auto plan = Plan("picture.qfo", 12);
  ASSERT_EQ(plan.size(), 12u);
  const std::vector<test::WebPFrame> film = test::DecodeWebP("film.webp");
  ASSERT_FALSE(film.empty());
  for (std::size_t k = 0; k < plan.size(); ++k) {
    // The start of frame k + 1 in whole milliseconds, rounded to the nearest: adding 6, half of
    // 12, before the division does the rounding. k = 1 gives 1006 / 12 = 83 and k = 2 gives 2006 /
    // 12 = 167.
    const int at = int((k * 1000 + 6) / 12);
    const auto shown =
        std::find_if(film.begin(), film.end(), [&](const auto& f) { return f.startMs <= at && at < f.endMs; });
    ASSERT_NE(shown, film.end()) << at << " ms";
    EXPECT_EQ(shown->image, UpToPainted("picture.qfo", plan[k])) << "frame " << k + 1;
  }
  // The whole picture is the last thing shown, for one frame's time and the hold.
  EXPECT_EQ(film.back().image, Rendered("picture.qfo"));
  EXPECT_EQ(film.back().endMs, 1000 + 1500);
  // 11006 / 12 is 917, so the finished picture stands from 917 ms to 2500 ms in a single entry.
  EXPECT_EQ(film.back().startMs, (11 * 1000 + 6) / 12);
}

// The defaults are 10 s of film, 2 s of hold and 25 frames a second. With 460 points for 250
// frames there is at least one new point for each frame, so no two neighbouring frames are alike
// and the WebP keeps 250 entries.
TEST(Timelapse, ThreeLongStrokesGiveTheWholeFilmAndItsHold) {
  test::ScratchFolder scratch;
  WritePictureFile(test::LineStrokes({150, 160, 150}), "picture.qfo");  // 460 painted points
  ASSERT_EQ(Timelapse({"picture.qfo", "frames"}).status, 0);
  EXPECT_EQ(SortedNames("frames").size(), 250u + 50u);  // 10 s and 2 s at 25 frames a second
  ASSERT_EQ(Timelapse({"picture.qfo", "film.webp"}).status, 0);
  const std::vector<test::WebPFrame> film = test::DecodeWebP("film.webp");
  ASSERT_EQ(film.size(), 250u);  // every frame paints something new
  EXPECT_EQ(film.front().endMs, 40);
  EXPECT_EQ(film.back().endMs, 12000);
  // Frame 100 of 250 falls inside the second stroke: 184 of its 460 points.
  EXPECT_EQ(ReadPng(FrameFile("frames", 100)), UpToPainted("picture.qfo", 184));
  // 460 * 100 / 250 = 184, which is 34 points into the second stroke. Index 99 is frame 100,
  // because the decoded film counts from 0.
  EXPECT_EQ(film[99].image, UpToPainted("picture.qfo", 184));
  // Guards the two checks above: if 183 and 184 points looked the same, a plan that is off by one
  // would pass them.
  EXPECT_NE(UpToPainted("picture.qfo", 184), UpToPainted("picture.qfo", 183));
}

TEST(Timelapse, ScaleEnlargesEveryPixelToASquareBlock) {
  test::ScratchFolder scratch;
  WritePictureFile(test::RecordedPicture(3, 6), "picture.qfo");
  const PpmImage whole = Rendered("picture.qfo");
  // 0.1 s at 10 frames a second is one frame, which must then show the whole picture. A hold of 0
  // adds no file to it.
  ASSERT_EQ(Timelapse({"picture.qfo", "big", "--scale", "2", "--seconds", "0.1", "--fps", "10", "--hold", "0"}).status,
            0);
  EXPECT_EQ(SortedNames("big"), std::vector<std::string>{"frame-00001.png"});
  EXPECT_EQ(ReadPng("big/frame-00001.png"), Enlarged(whole, 2));
  // The extension is recognised in capitals as well. The default hold applies here, yet the film
  // has one entry, since the hold only lengthens the last frame.
  ASSERT_EQ(Timelapse({"picture.qfo", "big.WEBP", "--scale", "4", "--seconds", "0.1", "--fps", "10"}).status, 0);
  const auto film = test::DecodeWebP("big.WEBP");
  ASSERT_EQ(film.size(), 1u);
  EXPECT_EQ(film[0].image, Enlarged(whole, 4));
}

// Eight painted points cannot fill the default 250 frames, so the plan shrinks to one frame per
// point and the film has 8 + 50 = 58 files. Frame 6 is the first point of the third stroke, after
// the 4 and 1 points before it.
TEST(Timelapse, FewPointsGiveAFramePerPointAndTheDefaultHold) {
  test::ScratchFolder scratch;
  WritePictureFile(test::LineStrokes({4, 1, 3}), "picture.qfo");
  std::filesystem::create_directory("empty");
  ASSERT_EQ(Timelapse({"picture.qfo", "empty/"}).status, 0);  // an empty folder is taken
  EXPECT_EQ(SortedNames("empty").size(), 8u + 50u);           // 2 s at 25 frames a second
  EXPECT_EQ(ReadPng(FrameFile("empty", 1)), UpToPainted("picture.qfo", 1));
  EXPECT_EQ(ReadPng(FrameFile("empty", 6)), UpToPainted("picture.qfo", 6));
  EXPECT_EQ(ReadPng(FrameFile("empty", 58)), Rendered("picture.qfo"));
}

TEST(Timelapse, AProgressLineOnlyOnATerminal) {
  test::ScratchFolder scratch;
  WritePictureFile(test::LineStrokes({2, 1}), "picture.qfo");
  const CommandRun quiet = Timelapse({"picture.qfo", "a.webp"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const CommandRun shown = Timelapse({"picture.qfo", "b.webp"}, true);
  EXPECT_EQ(shown.status, 0);
  // Three points make three frames, and the hold is not counted in the total. The carriage return
  // lets each new count overwrite the last one on the same terminal line.
  EXPECT_NE(shown.err.find("\rframe 3 of 3"), std::string::npos) << shown.err;
}

// Each case must fail, say why and leave the folder listing as it was. The listing is taken once,
// after the setup, so something left behind by one case would also show up in those after it.
TEST(Timelapse, EveryRefusalExitsNonZeroAndLeavesNothing) {
  test::ScratchFolder scratch;
  WritePictureFile(test::RecordedPicture(5, 4), "picture.qfo");
  std::ofstream("damaged.qfo", std::ios::binary) << std::string(5000, '\x32');
  std::filesystem::create_directory("full");
  std::ofstream("full/keep.txt") << "mine";
  std::ofstream("plainfile") << "not a folder";
  const std::vector<std::string> before = SortedNames(".");
  // The arguments of one refused run, and a piece of text its error output must contain: the
  // offending name, the option or the reason.
  struct Case {
    std::vector<std::string> args;
    std::string mention;
  };
  // The cases under /proc stand for a place where files cannot be created even by root, so they
  // work under any user. The values 61 and 0 lie just outside what is accepted for their options,
  // and the last two cases have too few and too many names.
  const Case cases[] = {
      {{"damaged.qfo", "film.webp"}, "damaged.qfo"},
      {{"damaged.qfo", "frames"}, "damaged.qfo"},
      {{"missing.qfo", "film.webp"}, "missing.qfo"},
      {{"picture.qfo", "no-such-folder/film.webp"}, "no-such-folder"},
      {{"picture.qfo", "no-such-folder/frames"}, "no-such-folder"},
      {{"picture.qfo", "/proc/pelluma-film.webp"}, "pelluma-film.webp"},
      {{"picture.qfo", "/proc/pelluma-frames"}, "pelluma-frames"},
      {{"picture.qfo", "full"}, "not empty"},
      {{"picture.qfo", "plainfile"}, "not a folder"},
      {{"picture.qfo", "film.gif"}, "extension"},
      {{"picture.qfo", "film.png"}, "extension"},
      {{"picture.qfo", "film.webp", "--fps", "0"}, "--fps"},
      {{"picture.qfo", "film.webp", "--fps", "61"}, "--fps"},
      {{"picture.qfo", "film.webp", "--fps", "2.5"}, "--fps"},
      {{"picture.qfo", "film.webp", "--scale", "3"}, "--scale"},
      {{"picture.qfo", "film.webp", "--scale", "8"}, "--scale"},
      {{"picture.qfo", "film.webp", "--seconds", "0"}, "--seconds"},
      {{"picture.qfo", "film.webp", "--seconds", "-5"}, "--seconds"},
      {{"picture.qfo", "film.webp", "--seconds", "1e9"}, "--seconds"},
      {{"picture.qfo", "film.webp", "--seconds", "ten"}, "--seconds"},
      {{"picture.qfo", "film.webp", "--hold", "61"}, "--hold"},
      {{"picture.qfo", "film.webp", "--hold"}, "--hold"},
      {{"picture.qfo", "film.webp", "--speed", "2"}, "--speed"},
      {{"picture.qfo"}, "usage"},
      {{"picture.qfo", "film.webp", "extra.webp"}, "usage"},
  };
  for (const Case& c : cases) {
    const CommandRun r = Timelapse(c.args);
    // Labels the failure with the output name. A case with one argument has no second, and 1 % 1 =
    // 0 then picks the first.
    EXPECT_NE(r.status, 0) << c.args[1 % c.args.size()];
    EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    EXPECT_EQ(SortedNames("."), before) << c.args[1 % c.args.size()];
  }
  // The listings compared above show only the names at the top, so the folder that was already in
  // use is looked into separately.
  EXPECT_EQ(SortedNames("full"), std::vector<std::string>{"keep.txt"});
  EXPECT_FALSE(std::filesystem::exists("/proc/pelluma-film.webp"));
  if (::geteuid() != 0) {  // permissions do not stop root
    std::filesystem::create_directory("locked");
    // Without write permission the folder can be listed and entered, but nothing can be created in
    // it.
    std::filesystem::permissions("locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_NE(Timelapse({"picture.qfo", "locked/film.webp"}).status, 0);
    EXPECT_NE(Timelapse({"picture.qfo", "locked/frames"}).status, 0);
    EXPECT_TRUE(SortedNames("locked").empty());
  }
}

// Drives the writer directly, because a write that fails in the middle is hard to bring about
// through the command. The inner block matters: the writer must be destroyed before the last
// check.
TEST(Timelapse, AFolderFilmThatFailsHalfWayLeavesNothing) {
  test::ScratchFolder scratch;
  {
    int calls = 0;
    FrameFolderWriter writer(
        "film", ".png",
        [&](const std::filesystem::path& path, const PixelArray&, int) {
          // The third frame fails before its file is made. The writer has to hand this error text
          // back unchanged.
          if (++calls == 3) return Status::Failure("disk full");
          std::ofstream(path) << "frame";
          return Status::Success();
        },
        1, 0, 5);
    const Status started = writer.Start();
    ASSERT_TRUE(started.Ok()) << started.Error();
    const PixelArray frame(4, 4);
    EXPECT_TRUE(writer.AddFrame(frame, 4).Ok());
    EXPECT_TRUE(writer.AddFrame(frame, 4).Ok());
    EXPECT_EQ(writer.AddFrame(frame, 4).Error(), "disk full");
    EXPECT_EQ(SortedNames(".").size(), 1u);  // the frames so far, in the hidden folder
  }
  // The film was never completed, so destroying the writer has removed the hidden folder with the
  // two frames in it.
  EXPECT_TRUE(SortedNames(".").empty());
}

TEST(Timelapse, AFolderFilmMayTakeTheLongestNameTheFolderTakes) {
  test::ScratchFolder scratch;
  WritePictureFile(test::LineStrokes({1, 1}), "picture.qfo");
  // 255 bytes is the usual limit for one file name on Linux, so a hidden name made by adding to
  // this one would be refused.
  const std::string name(255, 'f');  // the hidden folder beside it needs a shorter name of its own
  ASSERT_EQ(Timelapse({"picture.qfo", name, "--hold", "0"}).status, 0);
  EXPECT_EQ(SortedNames(name).size(), 2u);
  EXPECT_EQ(SortedNames(".").size(), 2u);  // the picture and the film
}

// The picture has exactly 12 strokes: 12 must give the whole of it and 11 must not, which pins the
// count from both sides.
TEST(RenderStrokes, ThePictureAfterItsFirstStrokes) {
  test::ScratchFolder scratch;
  WritePictureFile(test::RecordedPicture(9, 12), "picture.qfo");
  const PpmImage whole = Rendered("picture.qfo");
  EXPECT_EQ(Rendered("picture.qfo", 12), whole);
  EXPECT_EQ(Rendered("picture.qfo", 1000000), whole);  // beyond the last stroke: all of it
  EXPECT_NE(Rendered("picture.qfo", 11), whole);
  const PpmImage none = Rendered("picture.qfo", 0);
  EXPECT_EQ(none.rgb.find_first_not_of('\xff'), std::string::npos);  // the white canvas
  // Bad values go through Render directly, with an output name that must not exist afterwards. The
  // empty string checks that a missing number is not read as 0.
  for (const std::string bad : {"-1", "two", "1.5", ""}) {
    const CommandRun r = Render({"picture.qfo", "out.png", "--strokes", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--strokes"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Render({"picture.qfo", "out.png", "--strokes"}).status, 2);
  EXPECT_FALSE(std::filesystem::exists("out.png"));
}

}  // namespace
}  // namespace pelluma::test
