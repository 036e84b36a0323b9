// libFuzzer target: the fuzzer's bytes drive the real window through the headless host (see
// WindowDriver for the actions and the invariants checked after each of them). Every input
// starts in an empty scratch folder holding only a damaged picture to be opened.
#include <cstdint>
#include <fstream>

#include "support/FuzzScratch.h"
#include "support/WindowDriver.h"

namespace {

constexpr int MostActions = 400;

// A picture whose header promises two records and whose first record is cut short.
void WriteDamagedPicture() {
  static constexpr unsigned char Header[] = {50, 0, 2, 0, 50, 0, 50, 0, 200, 0, 0, 255};
  std::ofstream("bad.qfo", std::ios::binary).write(reinterpret_cast<const char*>(Header), sizeof Header);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma::fuzz;
  const ScratchInput scratch;
  WriteDamagedPicture();
  FuzzInput input(data, size);
  WindowDriver driver(input);
  for (int i = 0; i < MostActions && driver.Step(); ++i) {
  }
  driver.Finish();
  return 0;
}
