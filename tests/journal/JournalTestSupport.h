// Helpers of the journal tests: a painting session driven through the recorder as the window
// drives it, a state folder of its own for every test, and the comparison of rebuilt states.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <functional>
#include <random>

#include "document/DocumentTestSupport.h"
#include "document/PictureFile.h"
#include "document/PointRecorder.h"
#include "journal/JournalFormat.h"

namespace pelluma::testing {

// Strokes of a few paints and both buttons, of every length (a 2044-point stroke, strokes
// that fill a block), with take-backs between them. `finished` is called after every stroke
// and take-back, where the window records a step.
class PaintSession {
 public:
  explicit PaintSession(unsigned seed) : random_(seed) {}

  PictureDocument Picture;
  PointRecorder Recorder;

  void Paint(int steps, const std::function<void()>& finished) {
    for (int i = 0; i < steps; ++i) {
      Recorder.StopRecording();  // every press does, before it decides what it starts
      if (Pick(10) == 0) {
        Recorder.RemoveLastStroke();
      } else {
        Stroke();
      }
      finished();
    }
  }

  void Stroke() {
    static constexpr StrokePaint Paints[] = {{0, 200, 10, 10, 5}, {4, 10, 200, 10, 12}, {0, 1, 2, 3, 1}};
    const StrokePaint& paint = Paints[Pick(3)];
    const int lengths[] = {0, 1, 30, 200, 2044, 2500};
    const int length = lengths[Pick(6)] + Pick(3);
    int x = Pick(1024), y = Pick(508);
    Recorder.BeginStroke(Picture, paint, Pick(4) != 0, x, y, Pick(2) == 0);
    for (int k = 0; k < length; ++k) {
      x += Pick(9) - 4;
      y = std::clamp(y + Pick(9) - 4, 0, 508);
      Recorder.AppendPoint(Picture, x, y);
    }
    Recorder.CloseStroke(Picture);
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::mt19937 random_;
};

// A small untitled journal of known frames, for damage in any of them: where each frame starts.
// Frames: 0 begin; 1 record 0 (1 stroke); 2 state (1 stroke in all); 3 record 1 (2 strokes);
// 4 state (3); 5 state with a stroke in the buffer (4); 6 record 2 (1 stroke); 7 state (5); and
// with `undo`, 8 a truncate back to 2 records and 9 its state (3).
struct FramedJournal {
  Bytes bytes;
  std::vector<std::size_t> frames;
};

inline FramedJournal FiveStrokeJournal(bool undo = false) {
  constexpr StrokePaint Paint{0, 1, 2, 3, 5};
  const auto strokes = [](int n) {
    PointBlock points;
    points.fill(CodeEntry(EmptyCode));
    for (int k = 0; k < n; ++k) {
      points[std::size_t(2 * k)] = {std::int16_t(JoinedStartOffset + 10 + k), std::int16_t(JoinedStartOffset + 10)};
      points[std::size_t(2 * k + 1)] = CodeEntry(EndCode);
    }
    return points;
  };
  PendingBuffer empty, oneStroke;
  empty.Points = strokes(0);
  oneStroke.Paint = Paint;
  oneStroke.FromLeft = true;
  oneStroke.Points = strokes(1);
  oneStroke.PointCount = 2;
  FramedJournal j;
  std::uint32_t serial = 0;
  const auto frame = [&](auto append) {
    j.frames.push_back(j.bytes.size());
    append(serial++);
  };
  AppendJournalHeader(j.bytes);
  frame([&](std::uint32_t n) { AppendBeginFrame(j.bytes, n, {"", true}, 50, 50, 0); });
  frame([&](std::uint32_t n) { AppendRecordFrame(j.bytes, n, 0, StrokeRecord(Paint, 5, strokes(1))); });
  frame([&](std::uint32_t n) { AppendStateFrame(j.bytes, n, 1, 50, empty); });
  frame([&](std::uint32_t n) { AppendRecordFrame(j.bytes, n, 1, StrokeRecord(Paint, 5, strokes(2))); });
  frame([&](std::uint32_t n) { AppendStateFrame(j.bytes, n, 2, 50, empty); });
  frame([&](std::uint32_t n) { AppendStateFrame(j.bytes, n, 2, 50, oneStroke); });
  frame([&](std::uint32_t n) { AppendRecordFrame(j.bytes, n, 2, StrokeRecord(Paint, 5, strokes(1))); });
  frame([&](std::uint32_t n) { AppendStateFrame(j.bytes, n, 3, 50, oneStroke); });
  if (undo) {
    frame([&](std::uint32_t n) { AppendTruncateFrame(j.bytes, n, 2, 50); });
    frame([&](std::uint32_t n) { AppendStateFrame(j.bytes, n, 2, 50, empty); });
  }
  return j;
}

// A scratch folder that is XDG_STATE_HOME itself, so that the journals go to Path() / "pelluma";
// the scratch folder puts the variable back with the others.
class StateHome : public ScratchFolder {
 public:
  StateHome() { ::setenv("XDG_STATE_HOME", Path().c_str(), 1); }
};

inline void ExpectSameState(const RecoveredPicture& recovered, const PictureDocument& picture,
                            const PointRecorder& recorder) {
  ASSERT_TRUE(recovered.Picture);
  EXPECT_EQ(SerializePicture(*recovered.Picture), SerializePicture(picture));
  EXPECT_EQ(recovered.Picture->Capacity(), picture.Capacity());
  EXPECT_TRUE(recovered.Pending == CapturePending(recorder));
}

// Files may not grow past a limit, for this test only: writes beyond it fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

}  // namespace pelluma::testing
