#include "support/FuzzScratch.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace pelluma::fuzz {
namespace {

std::filesystem::path root;
std::filesystem::path work;
std::filesystem::path config;
std::filesystem::path state;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(root, ignored);
}

void EmptyFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

void EnterScratch() {
  if (!root.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelluma-fuzz-XXXXXX";
  Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
  root = pattern;
  work = root / "work";
  config = root / "config";
  state = root / "state";
  for (const auto& folder : {work, config, state}) std::filesystem::create_directories(folder);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::filesystem::current_path(work);
  std::atexit(RemoveScratch);
}

void ClearScratch() {
  EnterScratch();
  std::filesystem::current_path(work);
  for (const auto& folder : {work, config, state}) EmptyFolder(folder);
}

const std::filesystem::path& ConfigHome() { return config; }

}  // namespace pelluma::fuzz
