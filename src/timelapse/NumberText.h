// Numbers given on the command line: the whole text must be the number, and it must be in range.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelluma {

std::optional<std::int64_t> WholeNumberIn(std::string_view text, std::int64_t lowest, std::int64_t highest);
// A decimal such as "2" or "2.5"; no exponent, no sign, no infinity.
std::optional<double> DecimalIn(std::string_view text, double lowest, double highest);

}  // namespace pelluma
