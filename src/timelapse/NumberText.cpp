/*
 * Turns command-line text into a number with std::from_chars, giving nullopt unless the whole text
 * was read and the value lies within the inclusive bounds.
 */
#include "timelapse/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace pelluma {

std::optional<std::int64_t> WholeNumberIn(std::string_view text, std::int64_t lowest, std::int64_t highest) {
  std::int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc{} || r.ptr != end || v < lowest || v > highest) return std::nullopt;
  return v;
}

std::optional<double> DecimalIn(std::string_view text, double lowest, double highest) {
  // from_chars would also take a minus sign, "inf" or "nan", so other characters are ruled out
  // here; "1.2.3" passes but fails below, as parsing stops at the second point.
  const bool plain = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v, std::chars_format::fixed);
  if (!plain || text.empty() || r.ec != std::errc{} || r.ptr != end || !(v >= lowest && v <= highest))
    return std::nullopt;
  return v;
}

}  // namespace pelluma
