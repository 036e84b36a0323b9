// What a segment engine tells its caller about the current point.
#pragma once
#include <cstdint>

namespace pelluma {

// 1: the caller stamps the full dab at the current point; any other value: nothing more to do.
using EngineResult = std::int16_t;

}  // namespace pelluma
