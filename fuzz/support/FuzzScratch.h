// The fuzzer process's own scratch folder: the current directory and the configuration and
// state homes all lie in it, so that no input reads or leaves a palette, journal or picture
// anywhere else, and every input starts from the same (empty) files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "support/Invariant.h"

namespace pelluma::fuzz {

// For the whole of one input: the work folder, emptied (and both homes with it), is the current
// directory; the one before comes back afterwards, so that libFuzzer's own relative paths (the
// corpus, the crash files) keep their meaning. The folder is made on first use (under $TMPDIR,
// else /tmp) with XDG_CONFIG_HOME and XDG_STATE_HOME inside it, and removed at exit.
class ScratchInput {
 public:
  // `emptied` false leaves the folders as the last input left them, for a fuzzer that clears
  // the few names it makes itself (emptying three folders costs most of a fast input's time).
  explicit ScratchInput(bool emptied = true);
  ~ScratchInput();
  ScratchInput(const ScratchInput&) = delete;
  ScratchInput& operator=(const ScratchInput&) = delete;

 private:
  std::filesystem::path previous_;
};
const std::filesystem::path& ConfigHome();
// Every fuzzer linked with this gets an LLVMFuzzerInitialize that makes libFuzzer's crash files
// go to the folder it was started in by an absolute path (unless -artifact_prefix says where),
// also when the crash comes while an input has the scratch folder current.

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
