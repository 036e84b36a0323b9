// Where the frames of a film go, one at a time, so that no more than one frame is ever held.
#pragma once
#include <string>

#include "surface/PixelArray.h"

namespace pelluma {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Rows 0 .. rows - 1 of the pixels are the next frame; false with a reason on failure.
  virtual bool AddFrame(const PixelArray& pixels, int rows, std::string& error) = 0;
  // Holds the last frame and puts the film in place; until then nothing exists under its name.
  virtual bool Finish(std::string& error) = 0;
};

}  // namespace pelluma
