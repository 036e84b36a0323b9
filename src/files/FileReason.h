// The pieces that the file code's messages are made of.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace pelluma {

inline std::string Reason(int error) { return std::strerror(error); }
inline std::string Reason(const std::error_code& error) { return error.message(); }

// Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + a temporary string.
inline std::string Quoted(const std::filesystem::path& p) {
  std::string quoted(1, '"');
  quoted += p.string();
  quoted += '"';
  return quoted;
}

// What a file that is not a regular file is, in words, from its st_mode.
std::string KindOfFile(unsigned mode);

// The text with a full stop at its end, unless it already ends a sentence: reasons come both
// as clauses and as sentences (the libraries' messages either way).
std::string AsSentence(std::string text);

}  // namespace pelluma
