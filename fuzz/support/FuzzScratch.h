// The fuzzer process's own scratch folder: the current directory and the configuration and
// state homes all lie in it, so that no input reads or leaves a palette, journal or picture
// anywhere else, and every input starts from the same (empty) files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace pelluma::fuzz {

// Made on the first call (under $TMPDIR, else /tmp) and removed when the process exits; sets
// XDG_CONFIG_HOME and XDG_STATE_HOME into it and makes its work folder the current directory.
void EnterScratch();
// Empties the work folder and both homes.
void ClearScratch();
const std::filesystem::path& ConfigHome();

// A broken invariant: says which, then stops the process the way libFuzzer reports a crash.
[[noreturn]] inline void Broken(const char* invariant) {
  std::fprintf(stderr, "broken invariant: %s\n", invariant);
  __builtin_trap();
}
inline void Require(bool holds, const char* invariant) {
  if (!holds) Broken(invariant);
}

// The fuzzer's bytes as a stream of small choices; zero once they are used up.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
  std::int8_t Signed() { return static_cast<std::int8_t>(Byte()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace pelluma::fuzz
