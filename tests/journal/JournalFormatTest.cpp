// The journal's bytes read back: exact rebuilds, torn last writes, damage and newer formats.
#include <gtest/gtest.h>
#include <zlib.h>

#include "journal/JournalFormat.h"
#include "journal/JournalTestSupport.h"
#include "palette/PaintSlot.h"

namespace pelluma::test {
namespace {

// The frames a journal gets for a session, step by step, with what each step committed.
struct EncodedSession {
  Bytes bytes;
  std::vector<std::size_t> stepEnds;  // offsets just after each state frame
  std::vector<Bytes> pictures;        // SerializePicture after each step
  std::vector<PendingBuffer> pendings;
};

EncodedSession Encode(unsigned seed, int steps) {
  PaintSession session(seed);
  EncodedSession out;
  AppendJournalHeader(out.bytes);
  std::uint32_t serial = 0;
  AppendBeginFrame(out.bytes, serial++, {"/pictures/a.qfo", false}, NewPictureCapacity, NewPictureGrowthStep, 0);
  int sent = 0;
  session.Paint(steps, [&] {
    for (; sent < session.Picture.Count(); ++sent)
      AppendRecordFrame(out.bytes, serial++, sent, session.Picture.Record(sent));
    AppendStateFrame(out.bytes, serial++, sent, session.Picture.Capacity(), CapturePending(session.Recorder));
    out.stepEnds.push_back(out.bytes.size());
    out.pictures.push_back(SerializePicture(session.Picture));
    out.pendings.push_back(CapturePending(session.Recorder));
  });
  return out;
}

JournalReadResult Parse(const Bytes& bytes, std::size_t size) { return ParseJournal(std::span(bytes).first(size)); }

void ExpectStep(const EncodedSession& s, const JournalReadResult& read, std::size_t step) {
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(SerializePicture(*read->Picture), s.pictures[step]) << "step " << step;
  EXPECT_TRUE(read->Pending == s.pendings[step]) << "step " << step;
}

TEST(JournalFormat, AWholeJournalRebuildsThePictureAndBufferExactly) {
  const EncodedSession s = Encode(3, 150);
  const JournalReadResult read = ParseJournal(s.bytes);
  ExpectStep(s, read, s.pictures.size() - 1);
  EXPECT_FALSE(read->LostLastStep);
  EXPECT_EQ(read->Name, (PictureName{"/pictures/a.qfo", false}));
  int starts = CountStrokeStarts(s.pendings.back().Points, s.pendings.back().PointCount);
  read->Picture->ForEach([&](const StrokeRecord& r) { starts += CountStrokeStarts(r.Points, PointBufferSize); });
  EXPECT_EQ(read->StrokeCount, starts);
  EXPECT_GT(read->Picture->Count(), NewPictureCapacity);  // the capacity has grown on the way
}

// A crash can cut the file anywhere: what is read is the last whole step, and only the step
// being written is lost.
TEST(JournalFormat, ACutAnywhereInTheLastStepLosesOnlyThatStep) {
  const EncodedSession s = Encode(5, 60);
  for (std::size_t step = 1; step < s.stepEnds.size(); ++step) {
    const std::size_t from = s.stepEnds[step - 1], to = s.stepEnds[step];
    for (std::size_t cut : {from + 1, from + 4, from + 9, (from + to) / 2, to - 4, to - 1}) {
      const JournalReadResult read = Parse(s.bytes, cut);
      ExpectStep(s, read, step - 1);
      EXPECT_TRUE(read->LostLastStep);
    }
    ExpectStep(s, Parse(s.bytes, to), step);
  }
}

TEST(JournalFormat, ATailOfZerosFromALostWriteLosesOnlyThatStep) {
  const EncodedSession s = Encode(9, 40);
  Bytes bytes(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(s.stepEnds[38]));
  bytes.resize(bytes.size() + 9000, 0);
  const JournalReadResult read = ParseJournal(bytes);
  ExpectStep(s, read, 38);
  EXPECT_TRUE(read->LostLastStep);
}

// Damage before the last frame is no torn write: the picture is the one of the last step
// before it, the journal says it lost steps, and the strokes it held beyond that are counted
// where the frames after the damage still show them.
TEST(JournalFormat, DamageBeforeTheLastFrameGivesTheStepBeforeItAndCountsWhatFollows) {
  const EncodedSession s = Encode(13, 40);
  const int lastStrokes = ParseJournal(s.bytes)->StrokeCount;
  const std::size_t middle = s.stepEnds[20];
  // A payload byte of a frame in the middle, a length in the middle, and a checksum in the
  // middle: the step before each.
  const struct {
    std::size_t at;
    std::size_t step;
  } cases[] = {{middle + 20, 20}, {middle + 1, 20}, {s.stepEnds[21] - 2, 20}};
  for (const auto& c : cases) {
    Bytes bytes = s.bytes;
    bytes[c.at] ^= 0x40;
    const JournalReadResult read = ParseJournal(bytes);
    ExpectStep(s, read, c.step);
    EXPECT_TRUE(read->Damaged) << "byte " << c.at;
    EXPECT_FALSE(read->LostLastStep) << "byte " << c.at;
    EXPECT_TRUE(read->LostSteps()) << "byte " << c.at;
    if (read->UnreadStrokes) {
      EXPECT_EQ(*read->UnreadStrokes, lastStrokes - read->StrokeCount) << "byte " << c.at;
    }
  }
  // In the begin frame, before any step: nothing to give back.
  Bytes bytes = s.bytes;
  bytes[JournalHeaderSize + 6] ^= 0x40;
  const JournalReadResult read = ParseJournal(bytes);
  EXPECT_EQ(read.Fault(), JournalFault::Damaged);
  EXPECT_FALSE(read.Ok());
  EXPECT_NE(read.Error().find("damaged"), std::string::npos) << read.Error();
}

// Which strokes damage in each kind of frame leaves countable: a damaged length is put right by
// the frame after it, a state frame is told again by the next one, a truncate may have dropped
// any record, and a record's own strokes cannot be counted.
TEST(JournalFormat, TheStrokesAfterDamageAreCountedWhereTheFramesAllow) {
  enum Spoil { Length, Payload, Checksum };
  const struct {
    bool undo;
    std::size_t frame;
    Spoil spoil;
    int recovered;
    std::optional<int> unread;
  } cases[] = {
      {false, 6, Length, 4, 1},              // record 2's length: put right, counted
      {false, 6, Payload, 4, std::nullopt},  // record 2 itself: its strokes cannot be read
      {false, 3, Payload, 1, std::nullopt},  // record 1 itself
      {false, 4, Checksum, 1, 4},            // a state: the next one counts again
      {false, 5, Payload, 3, 2},             // the state with the buffer's stroke
      {false, 5, Length, 3, 2},              // its length
      {true, 6, Length, 4, -1},              // the strokes undone after the damage: fewer
      {true, 8, Payload, 5, std::nullopt},   // the truncate: any record may have gone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << c.frame << ", spoil " << c.spoil << ", undo " << c.undo);
    test::FramedJournal j = test::FiveStrokeJournal(c.undo);
    const std::size_t at = j.frames[c.frame];
    const std::size_t end = c.frame + 1 < j.frames.size() ? j.frames[c.frame + 1] : j.bytes.size();
    j.bytes[c.spoil == Length ? at + 1 : c.spoil == Payload ? at + 12 : end - 3] ^= 0x08;
    const JournalReadResult read = ParseJournal(j.bytes);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_TRUE(read->Damaged);
    EXPECT_EQ(read->StrokeCount, c.recovered);
    EXPECT_EQ(read->UnreadStrokes, c.unread);
  }
}

// The header as another version of the program would write it, its checksum put right.
void SetVersion(Bytes& bytes, std::uint32_t version) {
  for (int i = 0; i < 4; ++i) bytes[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(version >> (8 * i));
  const auto sum = static_cast<std::uint32_t>(::crc32(0, bytes.data(), 12));
  for (int i = 0; i < 4; ++i) bytes[12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
}

TEST(JournalFormat, HeadersOtherThanThisFormatsAreRefused) {
  Bytes later = Encode(1, 3).bytes;
  SetVersion(later, JournalFormatVersion + 1);
  const JournalReadResult read = ParseJournal(later);
  EXPECT_EQ(read.Fault(), JournalFault::NewerFormat);
  EXPECT_NE(read.Error().find("newer"), std::string::npos);

  Bytes none = Encode(1, 3).bytes;
  SetVersion(none, 0);
  EXPECT_EQ(ParseJournal(none).Fault(), JournalFault::NotAJournal);
  Bytes notOurs = Encode(1, 3).bytes;
  notOurs[0] = 'X';
  EXPECT_EQ(ParseJournal(notOurs).Fault(), JournalFault::NotAJournal);
  Bytes badSum = Encode(1, 3).bytes;
  badSum[9] = 7;
  EXPECT_EQ(ParseJournal(badSum).Fault(), JournalFault::NotAJournal);
}

// Two palettes that differ in every part a step holds.
JournalPalette PaletteOf(int n) {
  JournalPalette p;
  p.Contents.Slots = DefaultPalette;
  p.Contents.Slots[3].Level = std::uint8_t(10 * n);
  p.Contents.Slots[0].Red = std::uint8_t(n);
  p.Contents.TubeCount = std::uint8_t(DefaultTubeCount + n);
  p.Contents.CurrentSlot = std::uint8_t(2 + n);
  p.JoinMode = n % 2 == 1;
  p.UndoShown = n % 2 == 0;
  p.MixtureInk = {std::uint8_t(n), 2, 3};
  return p;
}

TEST(JournalFormat, ThePaletteIsTheOneTheLastStepCommittedAndAFormatOneJournalHasNone) {
  PendingBuffer empty;
  empty.Points.fill(CodeEntry(EmptyCode));
  Bytes bytes;
  AppendJournalHeader(bytes);
  std::uint32_t serial = 0;
  AppendBeginFrame(bytes, serial++, {"a.qfo", false}, NewPictureCapacity, NewPictureGrowthStep, 0);
  AppendPaletteFrame(bytes, serial++, PaletteOf(1));
  AppendStateFrame(bytes, serial++, 0, NewPictureCapacity, empty);
  AppendStateFrame(bytes, serial++, 0, NewPictureCapacity, empty);  // a step that kept the palette
  const std::size_t firstSteps = bytes.size();
  AppendPaletteFrame(bytes, serial++, PaletteOf(2));
  AppendStateFrame(bytes, serial++, 0, NewPictureCapacity, empty);
  const std::size_t secondStep = bytes.size();
  AppendPaletteFrame(bytes, serial++, PaletteOf(3));  // its step cut short by a crash

  EXPECT_TRUE(Parse(bytes, firstSteps)->Palette == PaletteOf(1));
  EXPECT_TRUE(Parse(bytes, secondStep)->Palette == PaletteOf(2));
  const JournalReadResult torn = ParseJournal(bytes);
  ASSERT_TRUE(torn.Ok());
  EXPECT_TRUE(torn->Palette == PaletteOf(2));
  EXPECT_TRUE(torn->LostLastStep);

  Bytes formatOne = Encode(1, 3).bytes;
  SetVersion(formatOne, 1);
  const JournalReadResult old = ParseJournal(formatOne);
  ASSERT_TRUE(old.Ok()) << old.Error();
  EXPECT_FALSE(old->Palette.has_value());
}

TEST(JournalFormat, APaletteThePaletteFileWouldRefuseIsDamage) {
  PendingBuffer empty;
  empty.Points.fill(CodeEntry(EmptyCode));
  const std::vector<std::function<void(Bytes&)>> spoil = {
      [](Bytes& frame) { frame[9 + 69 * 7 + 1] = 40; },      // 40 tubes
      [](Bytes& frame) { frame[9 + 69 * 7] = 1; },           // the water selected
      [](Bytes& frame) { frame[9 + PaletteFileSize] = 2; },  // join mode neither on nor off
      [](Bytes& frame) { frame.resize(frame.size() - 6); },  // cut short
  };
  for (std::size_t i = 0; i < spoil.size(); ++i) {
    Bytes frame;
    AppendPaletteFrame(frame, 1, PaletteOf(1));
    spoil[i](frame);
    // Length and checksum put right, so that only the contents are wrong.
    const auto length = static_cast<std::uint32_t>(frame.size() - 8);
    for (int b = 0; b < 4; ++b) frame[std::size_t(b)] = std::uint8_t(length >> (8 * b));
    const auto sum = static_cast<std::uint32_t>(::crc32(0, frame.data(), uInt(4 + length)));
    for (int b = 0; b < 4; ++b) frame[4 + length + std::size_t(b)] = std::uint8_t(sum >> (8 * b));
    frame.resize(8 + length);
    Bytes bytes;
    AppendJournalHeader(bytes);
    AppendBeginFrame(bytes, 0, {"a.qfo", false}, NewPictureCapacity, NewPictureGrowthStep, 0);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    AppendStateFrame(bytes, 2, 0, NewPictureCapacity, empty);
    const JournalReadResult read = ParseJournal(bytes);
    EXPECT_EQ(read.Fault(), JournalFault::Damaged) << i;
    EXPECT_NE(read.Error().find("palette"), std::string::npos) << read.Error();
  }
}

TEST(JournalFormat, AJournalWithoutACommittedStepHoldsNothing) {
  const EncodedSession s = Encode(2, 2);
  for (std::size_t size :
       {std::size_t{0}, std::size_t{5}, JournalHeaderSize, JournalHeaderSize + 10, s.stepEnds[0] - 1})
    EXPECT_EQ(Parse(s.bytes, size).Fault(), JournalFault::Empty) << size;
}

// Frames whose checksums hold but whose contents do not fit the picture so far.
TEST(JournalFormat, FramesThatDoNotFitTogetherAreDamage) {
  PendingBuffer empty;
  empty.Points.fill(CodeEntry(EmptyCode));
  const StrokeRecord record({}, 0, empty.Points);
  const std::function<void(Bytes&)> cases[] = {
      [&](Bytes& b) { AppendStateFrame(b, 1, 3, 50, empty); },  // records never written
      [&](Bytes& b) { AppendStateFrame(b, 1, 0, 60, empty); },  // a capacity the picture cannot have
      [&](Bytes& b) { AppendRecordFrame(b, 1, 4, record); },    // a record out of its place
      [&](Bytes& b) { AppendStateFrame(b, 2, 0, 50, empty); },  // a step missing
      [&](Bytes& b) { AppendTruncateFrame(b, 1, 3, 50); },      // keeping records never written
      [&](Bytes& b) { AppendTruncateFrame(b, 1, 0, 16381); },   // a capacity no picture has
      [&](Bytes& b) {
        AppendBeginFrame(b, 1, {"x", true}, 50, 50, 0);
      },  // begun twice
      [&](Bytes& b) {
        PendingBuffer odd = empty;
        odd.PointCount = 1;
        odd.Points[0] = CodeEntry(ContinueCode);
        AppendStateFrame(b, 1, 0, 50, odd);
      },
  };
  for (const auto& addFrame : cases) {
    Bytes bytes;
    AppendJournalHeader(bytes);
    AppendBeginFrame(bytes, 0, {"x", true}, 50, 50, 0);
    addFrame(bytes);
    AppendStateFrame(bytes, 9, 0, 50, empty);  // so the bad frame is not the last
    EXPECT_EQ(ParseJournal(bytes).Fault(), JournalFault::Damaged);
  }
}

// Undo drops records, into the picture the journal began with too, and painting goes on.
TEST(JournalFormat, ATruncateDropsRecordsAndTheStepsAfterItAppendAgain) {
  PendingBuffer empty;
  empty.Points.fill(CodeEntry(EmptyCode));
  PointBlock points = empty.Points;
  const auto record = [&](std::uint8_t red) {
    points[0] = {std::int16_t(JoinedStartOffset + red), std::int16_t(JoinedStartOffset + 5)};
    points[1] = CodeEntry(EndCode);
    return StrokeRecord({0, red, 0, 0, 9}, 9, points);
  };
  Bytes bytes;
  AppendJournalHeader(bytes);
  AppendBeginFrame(bytes, 0, {"x", true}, 50, 50, 2);
  AppendRecordFrame(bytes, 1, 0, record(10));
  AppendRecordFrame(bytes, 2, 1, record(20));
  AppendStateFrame(bytes, 3, 2, 50, empty);
  AppendTruncateFrame(bytes, 4, 1, 50);
  AppendStateFrame(bytes, 5, 1, 50, empty);
  AppendTruncateFrame(bytes, 6, 1, 50);
  AppendRecordFrame(bytes, 7, 1, record(30));
  AppendStateFrame(bytes, 8, 2, 50, empty);
  const JournalReadResult read = ParseJournal(bytes);
  ASSERT_TRUE(read.Ok()) << read.Error();
  ASSERT_EQ(read->Picture->Count(), 2);
  EXPECT_EQ(read->Picture->Record(0).Paint.Red, 10);
  EXPECT_EQ(read->Picture->Record(1).Paint.Red, 30);
  EXPECT_FALSE(read->LostLastStep);
}

TEST(JournalFormat, TheNameIsTheOneTheLastStepCommitted) {
  PendingBuffer empty;
  empty.Points.fill(CodeEntry(EmptyCode));
  Bytes bytes;
  AppendJournalHeader(bytes);
  AppendBeginFrame(bytes, 0, {"", true}, 50, 50, 0);
  AppendStateFrame(bytes, 1, 0, 50, empty);
  AppendNameFrame(bytes, 2, {"/p/b.qfo", false});
  AppendStateFrame(bytes, 3, 0, 50, empty);
  AppendNameFrame(bytes, 4, {"/p/c.qfo", false});
  const JournalReadResult read = ParseJournal(bytes);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read->Name, (PictureName{"/p/b.qfo", false}));
  EXPECT_TRUE(read->LostLastStep);
}

}  // namespace
}  // namespace pelluma::test

namespace pelluma::test {
namespace {

// Whatever the bytes, the reader gives a result, and a recovered picture is one the window
// can take: complete records and a buffer the recorder rebuilds.
TEST(JournalFormat, MangledJournalsGiveAResultAndNeverAHalfPicture) {
  const test::Bytes valid = Encode(17, 12).bytes;
  std::mt19937 random(99);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 3000; ++round) {
    test::Bytes bytes = valid;
    for (int change = 0, changes = 1 + static_cast<int>(pick(4)); change < changes; ++change) {
      switch (pick(4)) {
        case 0:
          bytes[pick(bytes.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
          break;
        case 1:
          bytes.resize(pick(bytes.size()) + 1);
          break;
        case 2:
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size())),
                       static_cast<std::uint8_t>(pick(256)));
          break;
        default:
          bytes[pick(bytes.size())] = 0xFF;
      }
    }
    const JournalReadResult read = ParseJournal(bytes);
    if (!read.Ok()) {
      EXPECT_FALSE(read.Ok());
      continue;
    }
    ASSERT_TRUE(read.Ok() && read->Picture);
    EXPECT_TRUE(ParsePicture(SerializePicture(*read->Picture)).Ok());
    EXPECT_TRUE(RebuildRecorder(read->Pending));
  }
}

// A journal handed over in parts of any size reads as it does whole, whatever the bytes: clean,
// cut, with a tail of zeros, damaged anywhere, or mangled at random.
TEST(JournalFormat, ReadInPartsItGivesWhatItGivesWhole) {
  const EncodedSession s = Encode(21, 40);
  std::vector<Bytes> journals = {s.bytes, Bytes(s.bytes.begin(), s.bytes.begin() + 5),
                                 Bytes(s.bytes.begin(), s.bytes.begin() + std::ptrdiff_t(s.stepEnds[20] + 9))};
  for (const std::size_t at : {std::size_t{3}, JournalHeaderSize + 6, s.stepEnds[20] + 1, s.stepEnds[20] + 20}) {
    journals.push_back(s.bytes);
    journals.back()[at] ^= 0x40;
  }
  journals.push_back(s.bytes);
  journals.back().resize(s.stepEnds[30] + 9000, 0);
  std::mt19937 random(7);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 200; ++round) {
    journals.push_back(s.bytes);
    for (int change = 0; change < 3; ++change) journals.back()[pick(s.bytes.size())] ^= std::uint8_t(1u << pick(8));
  }
  for (std::size_t j = 0; j < journals.size(); ++j) {
    const Bytes& bytes = journals[j];
    const JournalReadResult whole = ParseJournal(bytes);
    JournalDecoder decoder;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t part = std::min(bytes.size() - at, j < 3 ? 1 + j * 4000 : 1 + pick(9000));
      if (!decoder.Take(std::span(bytes).subspan(at, part))) break;
      at += part;
    }
    const JournalReadResult parts = decoder.Finish();
    SCOPED_TRACE(::testing::Message() << "journal " << j);
    ASSERT_EQ(parts.Ok(), whole.Ok());
    if (!whole.Ok()) {
      EXPECT_EQ(parts.Fault(), whole.Fault());
      EXPECT_EQ(parts.Error(), whole.Error());
      continue;
    }
    EXPECT_EQ(SerializePicture(*parts->Picture), SerializePicture(*whole->Picture));
    EXPECT_TRUE(parts->Pending == whole->Pending);
    EXPECT_EQ(parts->Name, whole->Name);
    EXPECT_EQ(parts->StrokeCount, whole->StrokeCount);
    EXPECT_EQ(parts->LostLastStep, whole->LostLastStep);
    EXPECT_EQ(parts->Damaged, whole->Damaged);
    EXPECT_EQ(parts->UnreadStrokes, whole->UnreadStrokes);
  }
}

// One flipped bit in the length of any frame but the last is damage, never a torn write that
// would bring back an older picture unsaid: the frames after it are still whole, so the picture
// is the step before that frame, and the strokes after it are all counted.
TEST(JournalFormat, AFlippedBitInAnEarlierFramesLengthIsDamageNotATornWrite) {
  const EncodedSession s = Encode(17, 8);
  const int lastStrokes = ParseJournal(s.bytes)->StrokeCount;
  std::vector<std::size_t> frames;
  for (std::size_t at = JournalHeaderSize; at < s.bytes.size();) {
    frames.push_back(at);
    at += FrameOverhead +
          (s.bytes[at] | s.bytes[at + 1] << 8 | s.bytes[at + 2] << 16 | std::size_t{s.bytes[at + 3]} << 24);
  }
  ASSERT_GT(frames.size(), 8u);
  frames.pop_back();
  for (const std::size_t frame : frames) {
    // The last step whose state frame ends at or before this frame, if any.
    const auto committed = std::upper_bound(s.stepEnds.begin(), s.stepEnds.end(), frame) - s.stepEnds.begin();
    for (int bit = 0; bit < 32; ++bit) {
      SCOPED_TRACE(::testing::Message() << "frame at " << frame << ", bit " << bit);
      Bytes bytes = s.bytes;
      bytes[frame + static_cast<std::size_t>(bit / 8)] ^= static_cast<std::uint8_t>(1 << (bit % 8));
      const JournalReadResult read = ParseJournal(bytes);
      if (committed == 0) {
        EXPECT_EQ(read.Fault(), JournalFault::Damaged);
        EXPECT_FALSE(read.Ok());
        continue;
      }
      ExpectStep(s, read, static_cast<std::size_t>(committed - 1));
      EXPECT_TRUE(read->Damaged);
      EXPECT_EQ(read->UnreadStrokes, lastStrokes - read->StrokeCount);
    }
  }
}

}  // namespace
}  // namespace pelluma::test
