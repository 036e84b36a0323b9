// The pieces that the file code's messages are made of.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>

namespace pelluma {

inline std::string Reason(int error) { return std::strerror(error); }

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + a temporary string.
inline std::string Quoted(const std::filesystem::path& p) {
  std::string quoted(1, '"');
  quoted += p.string();
  quoted += '"';
  return quoted;
}

// What a file that is not a regular file is, in words, from its st_mode.
std::string KindOfFile(unsigned mode);

}  // namespace pelluma
