/*
 * Runs fuzz inputs inside a temporary folder tree that lasts for the process. The first
 * ScratchInput makes the tree and points the XDG variables into it; each one then enters the work
 * folder, emptied on request, and its destructor goes back to the earlier folder.
 */
#include "support/FuzzScratch.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace pelluma::fuzz {
namespace {

std::filesystem::path root;
std::filesystem::path work;
std::filesystem::path config;
std::filesystem::path state;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

// Keeps the folder itself, since the XDG variables go on naming it.
void EmptyFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void EnterScratch() {
  if (!root.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelluma-fuzz-XXXXXX";
  // mkdtemp writes the real name over the X's in place, so pattern then holds the root.
  Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
  root = pattern;
  work = root / "work";
  config = root / "config";
  state = root / "state";
  for (const auto& folder : {work, config, state}) std::filesystem::create_directories(folder);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  // Registered after root was constructed, so it runs before root is destroyed.
  std::atexit(RemoveScratch);
}

}  // namespace

ScratchInput::ScratchInput(bool emptied) : previous_(std::filesystem::current_path()) {
  EnterScratch();
  if (emptied)
    for (const auto& folder : {work, config, state}) EmptyFolder(folder);
  std::filesystem::current_path(work);
}

ScratchInput::~ScratchInput() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace pelluma::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with("-artifact_prefix=")) return 0;
  // Absolute, because a relative artifact path would resolve in the work folder during an input.
  static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
  // Static, as argv points into it after the return.
  static std::vector<char*> arguments((*argv), (*argv) + *argc);
  arguments.push_back(prefix.data());
  arguments.push_back(nullptr);
  *argv = arguments.data();
  *argc += 1;
  return 0;
}

namespace pelluma::fuzz {

// Empty until the first ScratchInput.
const std::filesystem::path& ConfigHome() { return config; }

}  // namespace pelluma::fuzz
