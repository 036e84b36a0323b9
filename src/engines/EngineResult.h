// What a segment engine tells its caller about the current point.
#pragma once

namespace pelluma {

enum class EngineResult {
  Done,      // the step is painted; after a short step the current dab is complete
  StampDab,  // a long step: the caller stamps the full dab at the current point
};

}  // namespace pelluma
