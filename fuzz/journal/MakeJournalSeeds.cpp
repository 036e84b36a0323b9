// Writes seed journals for the journal fuzzer into a folder, with the program's own encoders:
// a picture with a record and a buffer, renamed once, and the same cut in its last frame.
//   make_journal_seeds OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>

#include "document/PointRecorder.h"
#include "journal/JournalFormat.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pelluma;
  if (argc != 2) {
    std::cerr << "usage: make_journal_seeds OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  PictureDocument picture;
  PointRecorder recorder;
  std::vector<std::uint8_t> bytes;
  AppendJournalHeader(bytes);
  std::uint32_t serial = 0;
  AppendBeginFrame(bytes, serial++, {"", true}, picture.Capacity(), picture.GrowthStep(), 0);
  // A stroke long enough to fill a block (a record), then a short one left in the buffer.
  recorder.BeginStroke(picture, {0, 200, 10, 10, 5}, true, 100, 100, false);
  for (int i = 0; i < 2100; ++i) recorder.AppendPoint(picture, 100 + i % 300, 100 + i / 10);
  recorder.CloseStroke(picture);
  recorder.StopRecording();
  recorder.BeginStroke(picture, {4, 10, 200, 10, 12}, false, 400, 300, true);
  recorder.AppendPoint(picture, 410, 305);
  recorder.CloseStroke(picture);
  for (int i = 0; i < picture.Count(); ++i) AppendRecordFrame(bytes, serial++, i, picture.Record(i));
  AppendStateFrame(bytes, serial++, picture.Count(), picture.Capacity(), CapturePending(recorder));
  AppendNameFrame(bytes, serial++, {"/home/painter/sea.qfo", false});
  AppendStateFrame(bytes, serial++, picture.Count(), picture.Capacity(), CapturePending(recorder));
  Write(folder / "named-with-buffer.journal", bytes);
  bytes.resize(bytes.size() - 20);  // within the last state frame
  Write(folder / "torn-last-frame.journal", bytes);
  return 0;
}
