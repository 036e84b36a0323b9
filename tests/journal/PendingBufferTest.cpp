// Rebuilding the recorder from its captured buffer, for the buffers painting leaves behind.
#include <gtest/gtest.h>

#include "journal/JournalTestSupport.h"
#include "journal/PendingBuffer.h"

namespace pelluma::test {
namespace {

TEST(PendingBuffer, EveryBufferOfALongSessionIsRebuiltExactly) {
  PaintSession session(7);
  int rebuilt = 0;
  session.Paint(400, [&] {
    const PendingBuffer pending = CapturePending(session.Recorder);
    auto recorder = RebuildRecorder(pending);
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(CapturePending(*recorder) == pending);
    EXPECT_EQ(recorder->Recording(), 0);
    ++rebuilt;
  });
  EXPECT_EQ(rebuilt, 400);
}

TEST(PendingBuffer, ARebuiltRecorderGoesOnAsTheOriginalWould) {
  PaintSession session(11);
  session.Paint(60, [] {});
  auto rebuilt = RebuildRecorder(CapturePending(session.Recorder));
  ASSERT_TRUE(rebuilt);
  PictureDocument copy;
  session.Picture.ForEach([&](const StrokeRecord& r) { copy.Append(std::make_unique<StrokeRecord>(r)); });
  session.Recorder.StopRecording();
  for (PointRecorder* r : {&session.Recorder, &*rebuilt}) {
    PictureDocument& picture = r == &session.Recorder ? session.Picture : copy;
    r->BeginStroke(picture, {1, 2, 3, 4, 5}, true, 10, 10, true);
    r->AppendPoint(picture, 11, 11);
    r->CloseStroke(picture);
    r->StoreBuffer(picture);
  }
  EXPECT_EQ(SerializePicture(copy), SerializePicture(session.Picture));
}

// Buffers the edge cases of the recorder leave: a tail ended at entry 0 by a take-back, a
// 2044-point stroke that fills all but the last entry, a tail carried over from a full block.
TEST(PendingBuffer, EdgeBuffersAreRebuilt) {
  PictureDocument picture;
  std::vector<PendingBuffer> buffers;
  PointRecorder tail;
  tail.BeginStroke(picture, {}, true, 5, 5, true);
  for (int i = 0; i < 2100; ++i) tail.AppendPoint(picture, 5 + i % 7, 5);
  buffers.push_back(CapturePending(tail));  // a tail with no start
  tail.CloseStroke(picture);
  buffers.push_back(CapturePending(tail));
  tail.StopRecording();
  tail.RemoveLastStroke();
  buffers.push_back(CapturePending(tail));  // EndCode alone at entry 0
  PointRecorder full;
  full.BeginStroke(picture, {0, 9, 9, 9, 3}, false, 4094, -3, false);
  for (int i = 0; i < 2043; ++i) full.AppendPoint(picture, -300, 32000);
  full.CloseStroke(picture);
  buffers.push_back(CapturePending(full));
  ASSERT_EQ(buffers.back().PointCount, LastPointIndex);
  for (const PendingBuffer& b : buffers) {
    auto rebuilt = RebuildRecorder(b);
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(CapturePending(*rebuilt) == b);
  }
}

TEST(PendingBuffer, EntriesTheRecorderNeverWritesAreRefused) {
  const PointEntry bad[] = {
      CodeEntry(ContinueCode), CodeEntry(EmptyCode), {-300, 0}, {EndCode, 0}, {0x2FFF, 0}, {0x7000, 1}};
  for (const PointEntry e : bad) {
    PendingBuffer pending;
    pending.Points.fill(CodeEntry(EmptyCode));
    pending.PointCount = 2;
    pending.Points[0] = {0x1000 + 5, 0x1000 + 5};
    pending.Points[1] = e;
    EXPECT_FALSE(IsRecordable(pending)) << e.x << "," << e.y;
    EXPECT_FALSE(RebuildRecorder(pending));
  }
  PendingBuffer garbageAfterCount;
  garbageAfterCount.Points.fill(CodeEntry(EmptyCode));
  garbageAfterCount.Points[3] = {1, 1};
  EXPECT_FALSE(IsRecordable(garbageAfterCount));
}

}  // namespace
}  // namespace pelluma::test
