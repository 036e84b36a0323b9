// Helpers of the journal tests: a painting session driven through the recorder as the window
// drives it, a state folder of its own for every test, and the comparison of rebuilt states.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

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

// A folder of its own as XDG_STATE_HOME, put back afterwards.
class StateHome {
 public:
  StateHome() {
    const char* old = std::getenv("XDG_STATE_HOME");
    if (old) old_ = old;
    ::setenv("XDG_STATE_HOME", scratch_.Path().c_str(), 1);
  }
  ~StateHome() {
    if (old_)
      ::setenv("XDG_STATE_HOME", old_->c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
  }
  const std::filesystem::path& Path() const { return scratch_.Path(); }

 private:
  ScratchFolder scratch_;
  std::optional<std::string> old_;
};

inline void ExpectSameState(const RecoveredPicture& recovered, const PictureDocument& picture,
                            const PointRecorder& recorder) {
  ASSERT_TRUE(recovered.Picture);
  EXPECT_EQ(SerializePicture(*recovered.Picture), SerializePicture(picture));
  EXPECT_EQ(recovered.Picture->Capacity(), picture.Capacity());
  EXPECT_TRUE(recovered.Pending == CapturePending(recorder));
}

}  // namespace pelluma::testing
