// The real main window on the headless host, driven by a fuzzer's bytes: presses, moves and
// releases of both buttons in the canvas, the strip and outside, timer ticks, repaints, and the
// file commands with their questions and dialogs answered from the same bytes. After every
// action it checks what must always hold, and stops the process (see Broken) when it does not:
// - a repaint changes no canvas pixel when every point painted since the repaint before it is
//   recorded and was painted with the strip drawn: live painting equals the replay;
// - after a save, the canvas equals a fresh replay of the file just written;
// - every picture file a command wrote is accepted by the reader;
// - the palette the window leaves at exit, where start-up chose, is one the reader takes
//   (TubeCount 1 to 32), and a palette file start-up refused is left exactly as it was.
// With PELLUMA_FUZZ_TRACE set in the environment, the messages are printed as a run-script.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "headless/HeadlessHost.h"
#include "support/FuzzScratch.h"

namespace pelluma::fuzz {

class WindowDriver {
 public:
  // Starts the window in the current (scratch) folder, as the program starts.
  explicit WindowDriver(FuzzInput& input);
  ~WindowDriver();

  // One action taken from the input; false once the input is used up.
  bool Step();
  // Closes the window (every question answered "no" once the input is used up) and checks
  // the palette file it left.
  void Finish();

 private:
  class Host;
  enum class Action;
  struct FileStamp {
    std::uintmax_t size = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
  };

  void Start();
  void Mouse(std::uint16_t id, int x, int y);
  void Button(std::uint16_t down, std::uint16_t up, std::uint16_t bit, bool press);
  void Drag();
  void Timer();
  void CheckedRepaint();
  void Play();
  bool Playing();
  // A file command or a close, which may save through its questions.
  void FileCommand(const Message& message);
  void EditCommand(std::uint16_t command);
  void AfterDelivery(int repaintsBefore);
  void AfterClose();
  void ReadNextPoint(int& x, int& y);
  std::map<std::string, FileStamp> PictureFiles() const;

  FuzzInput& input_;
  Host* host_;
  std::filesystem::path palettePath_;                     // of the window last started
  std::optional<std::vector<std::uint8_t>> refusedHere_;  // ./palette.pen as it was, when refused
  int restarts_ = 0;
  std::uint16_t keys_ = 0;
  int lastX_ = 0, lastY_ = 0;
  // A point has been painted that is not in the picture's stored records.
  bool pending_ = false;
  // The canvas at the last repaint was the picture's replay with nothing pending, and every
  // point since was painted with the strip drawn.
  bool exactBaseline_ = false;
  // A timer tick has come since the last repaint, New or Open (the strip is drawn).
  bool stripDrawn_ = false;
};

}  // namespace pelluma::fuzz
