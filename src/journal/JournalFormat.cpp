// Writing journal frames and reading them back. The reader rebuilds the picture step by step
// and keeps the last step a state frame committed; it takes a bad frame for a torn write only
// at the end of the file. Past damage it only counts: the frames still whole after it tell how
// many strokes the journal held.
#include "journal/JournalFormat.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace pelluma {
namespace {

constexpr std::size_t PayloadPrefix = 5;  // kind and serial

constexpr std::string_view NoStepText = "The recovery journal holds no finished stroke: there is no picture in it.";

std::uint32_t Crc(std::span<const std::uint8_t> bytes, uLong start = ::crc32(0L, Z_NULL, 0)) {
  return static_cast<std::uint32_t>(::crc32(start, bytes.data(), static_cast<uInt>(bytes.size())));
}

void Put8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void PutPaint(std::vector<std::uint8_t>& out, const StrokePaint& p) {
  out.insert(out.end(), {p.Dilution, p.Red, p.Green, p.Blue, p.BrushSize});
}
void PutPoints(std::vector<std::uint8_t>& out, const PointEntry* points, int count) {
  for (int i = 0; i < count; ++i) {
    Put16(out, static_cast<std::uint16_t>(points[i].x));
    Put16(out, static_cast<std::uint16_t>(points[i].y));
  }
}
void PutName(std::vector<std::uint8_t>& out, const PictureName& name) {
  Put8(out, name.Untitled ? 1 : 0);
  const std::size_t length = std::min(name.FileName.size(), LargestJournalName);
  Put32(out, static_cast<std::uint32_t>(length));
  out.insert(out.end(), name.FileName.begin(), name.FileName.begin() + static_cast<std::ptrdiff_t>(length));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Opens a frame in `out`, and closes it with its length and checksum once the payload is in.
class FrameWriter {
 public:
  FrameWriter(std::vector<std::uint8_t>& out, FrameKind kind, std::uint32_t serial) : out_(out), start_(out.size()) {
    Put32(out_, 0);
    Put8(out_, static_cast<std::uint8_t>(kind));
    Put32(out_, serial);
  }
  ~FrameWriter() {
    const auto length = static_cast<std::uint32_t>(out_.size() - start_ - 4);
    for (int i = 0; i < 4; ++i)
      out_[start_ + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    Put32(out_, Crc(std::span(out_).subspan(start_)));
  }
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t start_;
};

// Reads a payload front to back; any read past its end marks it short and yields zeros.
class PayloadReader {
 public:
  explicit PayloadReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Short() const { return short_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::uint8_t U8() { return Take(1) ? bytes_[at_ - 1] : 0; }
  std::uint16_t U16() { return Take(2) ? static_cast<std::uint16_t>(bytes_[at_ - 2] | bytes_[at_ - 1] << 8) : 0; }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() { return Take(4) ? Get32(&bytes_[at_ - 4]) : 0; }
  StrokePaint Paint() { return {U8(), U8(), U8(), U8(), U8()}; }
  PointEntry Entry() {
    const std::int16_t x = I16();
    return {x, I16()};
  }
  std::optional<PictureName> Name() {
    PictureName name;
    const std::uint8_t untitled = U8();
    const std::uint32_t length = U32();
    if (untitled > 1 || length > LargestJournalName || !Take(length)) return std::nullopt;
    name.Untitled = untitled == 1;
    name.FileName.assign(reinterpret_cast<const char*>(&bytes_[at_ - length]), length);
    return name;
  }

 private:
  bool Take(std::size_t n) {
    if (short_ || bytes_.size() - at_ < n) {
      short_ = true;
      return false;
    }
    at_ += n;
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool short_ = false;
};

// Why the frames stop making a picture, as the sentence a box shows.
Status Damage(const std::string& why) { return Status::Failure("The recovery journal is damaged: " + why + "."); }

// The picture as the frames so far build it, and the last state a state frame committed.
class Replay {
 public:
  // Success when the frame fits; else why not, as a sentence.
  Status Apply(std::span<const std::uint8_t> payload);

  bool HasCommitted() const { return committed_.has_value(); }
  std::uint32_t NextSerial() const { return nextSerial_; }
  bool HasUncommitted() const { return uncommitted_; }
  // The stroke starts of every record the frames so far hold, committed or not.
  const std::vector<int>& RecordStarts() const { return starts_; }
  RecoveredPicture Take() const;

 private:
  Status ApplyBegin(PayloadReader& in);
  Status ApplyRecord(PayloadReader& in);
  Status ApplyState(PayloadReader& in);
  Status ApplyPalette(PayloadReader& in);
  Status ApplyTruncate(PayloadReader& in);

  struct Committed {
    PictureName Name;
    int RecordCount = 0;
    PendingBuffer Pending;
    std::optional<JournalPalette> Palette;
  };

  bool begun_ = false;
  std::uint32_t nextSerial_ = 0;
  PictureName name_;
  int baseCapacity_ = 0;
  int growthStep_ = 1;
  int baseCount_ = 0;
  int capacity_ = 0;  // of the picture holding records_, by the collection's growth rule
  std::vector<SharedRecord> records_;
  std::vector<int> starts_;  // of each record
  std::optional<JournalPalette> palette_;
  std::optional<Committed> committed_;
  bool uncommitted_ = false;
};

Status Replay::Apply(std::span<const std::uint8_t> payload) {
  PayloadReader in(payload);
  const auto kind = static_cast<FrameKind>(in.U8());
  const std::uint32_t serial = in.U32();
  if (serial != nextSerial_)
    return Damage("step " + std::to_string(serial) + " stands where step " + std::to_string(nextSerial_) + " belongs");
  ++nextSerial_;
  if (kind != FrameKind::Begin && !begun_) return Damage("it does not begin with the picture it records");
  Status error = Status::Success();
  switch (kind) {
    case FrameKind::Begin:
      error = ApplyBegin(in);
      break;
    case FrameKind::Name:
      if (auto name = in.Name())
        name_ = *name;
      else
        error = Damage("a picture name is malformed");
      break;
    case FrameKind::Record:
      error = ApplyRecord(in);
      break;
    case FrameKind::State:
      error = ApplyState(in);
      break;
    case FrameKind::Palette:
      error = ApplyPalette(in);
      break;
    case FrameKind::Truncate:
      error = ApplyTruncate(in);
      break;
    default:
      return Damage("a step has the unknown kind " + std::to_string(static_cast<int>(kind)));
  }
  if (error.Ok() && (in.Short() || !in.AtEnd())) error = Damage("a step's contents do not fill it exactly");
  uncommitted_ = error.Ok() && kind != FrameKind::State;
  return error;
}

Status Replay::ApplyBegin(PayloadReader& in) {
  if (begun_) return Damage("it begins a second time");
  const auto name = in.Name();
  const int capacity = in.I16();
  const int growthStep = in.I16();
  const int baseCount = in.U16();
  if (!name) return Damage("the picture's name is malformed");
  if (capacity < 0 || capacity > LargestPictureCapacity || growthStep < 1 || baseCount > capacity)
    return Damage("the picture's capacity " + std::to_string(capacity) + ", growth step " + std::to_string(growthStep) +
                  " and record count " + std::to_string(baseCount) + " do not fit together");
  begun_ = true;
  name_ = *name;
  baseCapacity_ = capacity_ = capacity;
  growthStep_ = growthStep;
  baseCount_ = baseCount;
  return Status::Success();
}

Status Replay::ApplyRecord(PayloadReader& in) {
  const int index = in.U16();
  if (index != static_cast<int>(records_.size()))
    return Damage("record " + std::to_string(index + 1) + " comes where record " + std::to_string(records_.size() + 1) +
                  " belongs");
  if (index >= LargestPictureCapacity) return Damage("it holds more records than a picture can");
  const StrokePaint paint = in.Paint();
  const std::uint8_t secondSize = in.U8();
  PointBlock points;
  for (PointEntry& e : points) e = in.Entry();
  records_.push_back(std::make_shared<const StrokeRecord>(paint, secondSize, points));
  starts_.push_back(CountStrokeStarts(points, PointBufferSize));
  if (index >= capacity_) capacity_ = std::min(capacity_ + growthStep_, LargestPictureCapacity);
  return Status::Success();
}

Status Replay::ApplyState(PayloadReader& in) {
  const int recordCount = in.U16();
  const int capacity = in.I16();
  PendingBuffer pending;
  pending.Paint = in.Paint();
  const std::uint8_t fromLeft = in.U8();
  pending.FromLeft = fromLeft == 1;
  const int count = in.U16();
  if (in.Short()) return Damage("a step is cut short");
  if (fromLeft > 1 || count > LastPointIndex) return Damage("a point buffer is malformed");
  pending.PointCount = static_cast<std::int16_t>(count);
  pending.Points.fill(CodeEntry(EmptyCode));
  for (int i = 0; i < count; ++i) pending.Points[static_cast<std::size_t>(i)] = in.Entry();
  if (recordCount != static_cast<int>(records_.size()) || recordCount < baseCount_ || capacity != capacity_)
    return Damage("a step claims " + std::to_string(recordCount) + " records where " + std::to_string(records_.size()) +
                  " were written");
  if (!IsRecordable(pending)) return Damage("a point buffer holds entries the program never writes");
  committed_ = Committed{name_, recordCount, pending, palette_};
  return Status::Success();
}

Status Replay::ApplyPalette(PayloadReader& in) {
  std::array<std::uint8_t, PaletteFileSize> file{};
  for (std::uint8_t& b : file) b = in.U8();
  const std::uint8_t joinMode = in.U8();
  const std::uint8_t undoShown = in.U8();
  const RgbBytes ink{in.U8(), in.U8(), in.U8()};
  if (in.Short()) return Damage("a palette is cut short");
  // The palette file's own checks: a tube count or a selected slot it refuses would index past
  // the slots.
  auto contents = DecodePalette(file.data(), file.size(), JournalTubeLimit);
  if (!contents || joinMode > 1 || undoShown > 1) return Damage("a palette is malformed");
  palette_ = JournalPalette{*contents, joinMode == 1, undoShown == 1, ink};
  return Status::Success();
}

Status Replay::ApplyTruncate(PayloadReader& in) {
  const int recordCount = in.U16();
  const int capacity = in.I16();
  if (recordCount > static_cast<int>(records_.size()) || capacity < recordCount || capacity > LargestPictureCapacity)
    return Damage("a step keeps " + std::to_string(recordCount) + " of " + std::to_string(records_.size()) +
                  " records with a capacity of " + std::to_string(capacity));
  records_.resize(static_cast<std::size_t>(recordCount));
  starts_.resize(static_cast<std::size_t>(recordCount));
  capacity_ = capacity;
  // An undo may reach into the picture the journal began with.
  baseCount_ = std::min(baseCount_, recordCount);
  return Status::Success();
}

RecoveredPicture Replay::Take() const {
  RecoveredPicture out;
  out.Name = committed_->Name;
  out.Picture = std::make_unique<PictureDocument>(baseCapacity_, growthStep_);
  for (std::size_t i = 0; i < static_cast<std::size_t>(committed_->RecordCount); ++i) {
    out.StrokeCount += starts_[i];
    out.Picture->Append(records_[i]);
  }
  out.Pending = committed_->Pending;
  out.Palette = committed_->Palette;
  out.StrokeCount += CountStrokeStarts(out.Pending.Points, out.Pending.PointCount);
  return out;
}

bool AllZero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The payload length a frame at `at` claims, when its length field is there and can be a frame's.
std::optional<std::uint32_t> ClaimedLength(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (bytes.size() - at < 4) return std::nullopt;
  const std::uint32_t length = Get32(&bytes[at]);
  if (length < PayloadPrefix || length > LargestFramePayload) return std::nullopt;
  return length;
}

constexpr std::size_t SerialOffset = 5;  // in a frame: after its length and kind

std::uint32_t SerialAt(std::span<const std::uint8_t> bytes, std::size_t at) { return Get32(&bytes[at + SerialOffset]); }

// The payload of the whole frame at `at`, when there is one there.
std::optional<std::span<const std::uint8_t>> WholePayload(std::span<const std::uint8_t> bytes, std::size_t at) {
  const auto length = ClaimedLength(bytes, at);
  if (!length || FrameOverhead + *length > bytes.size() - at) return std::nullopt;
  if (Get32(&bytes[at + 4 + *length]) != Crc(bytes.subspan(at, 4 + *length))) return std::nullopt;
  return bytes.subspan(at + 4, *length);
}

// Where the first whole frame with the serial `serial` and a good checksum starts in
// [from, end): the frames after one whose length was damaged are still there.
std::optional<std::size_t> NextWholeFrame(std::span<const std::uint8_t> bytes, std::size_t from, std::uint32_t serial) {
  const std::uint8_t pattern[4] = {static_cast<std::uint8_t>(serial), static_cast<std::uint8_t>(serial >> 8),
                                   static_cast<std::uint8_t>(serial >> 16), static_cast<std::uint8_t>(serial >> 24)};
  // Found by its serial first (a search of the bytes, far cheaper than looking at every offset).
  const std::uint8_t* const end = bytes.data() + bytes.size();
  for (const std::uint8_t* hit = bytes.data() + from + SerialOffset;
       end - hit >= 4 &&
       (hit = static_cast<const std::uint8_t*>(::memmem(hit, static_cast<std::size_t>(end - hit), pattern, 4)));
       ++hit) {
    const auto p = static_cast<std::size_t>(hit - bytes.data()) - SerialOffset;
    if (WholePayload(bytes, p)) return p;
  }
  return std::nullopt;
}

bool WholeFrameFollows(std::span<const std::uint8_t> bytes, std::size_t from, std::uint32_t serial) {
  return NextWholeFrame(bytes, from, serial).has_value();
}

// Whether the bad frame at `at` is the last write, cut short by a crash: a tail shorter than a
// frame's header; or the frame the reader expects next (its serial) whose length reaches the end
// of the file, by no more than the largest frame, with no whole frame after it; or zeros the file
// was lengthened with that never received their data. Anything else is damage: a damaged length
// runs past the frames that follow it, which are still whole.
bool IsTornTail(std::span<const std::uint8_t> bytes, std::size_t at, std::uint32_t expectedSerial) {
  const std::size_t left = bytes.size() - at;
  if (left < 4 + PayloadPrefix) return true;
  if (AllZero(bytes.subspan(at))) return true;
  const auto length = ClaimedLength(bytes, at);
  if (!length || FrameOverhead + *length < left || SerialAt(bytes, at) != expectedSerial) return false;
  return !WholeFrameFollows(bytes, at + 1, expectedSerial + 1);
}

// A bad frame that ends where the next whole frame begins: its payload, when its length alone
// was damaged (the checksum holds for the length the frame really has).
std::optional<std::span<const std::uint8_t>> RepairedPayload(std::span<const std::uint8_t> bytes, std::size_t at,
                                                             std::size_t size) {
  if (size < FrameOverhead + PayloadPrefix || size - FrameOverhead > LargestFramePayload) return std::nullopt;
  const auto length = static_cast<std::uint32_t>(size - FrameOverhead);
  const std::uint8_t field[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                 static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  const auto payload = bytes.subspan(at + 4, length);
  if (Get32(&bytes[at + 4 + length]) != Crc(payload, Crc(field))) return std::nullopt;
  return payload;
}

// Frame sizes, overhead included, that tell an unreadable frame's kind: only a truncate frame
// has 9 payload bytes; a record frame has 8197 (so may a full point buffer's state frame or a
// long name's, which counts the same, only less exactly).
constexpr std::size_t TruncateFrameSize = FrameOverhead + PayloadPrefix + 4;
constexpr std::size_t RecordFrameSize = FrameOverhead + PayloadPrefix + 8 + 4 * PointBufferSize;

// Past damage, the frames no longer make a picture, but the steps still whole after it tell how
// many strokes the journal held: the stroke starts of every record (Unknown for one that could
// not be read) and the last step's count, when every record it holds is known.
class StrokeTally {
 public:
  static constexpr int Unknown = -1;
  explicit StrokeTally(std::vector<int> starts) : starts_(std::move(starts)) {}

  // A whole frame of the expected serial; false when it cannot be followed (a second begin, a
  // frame that does not fit together with the others).
  bool Whole(std::span<const std::uint8_t> payload);
  // A frame that could not be read, `size` bytes long.
  void Unreadable(std::size_t size);
  std::optional<int> Last() const { return last_; }

 private:
  std::vector<int> starts_;
  std::optional<int> last_;
};

bool StrokeTally::Whole(std::span<const std::uint8_t> payload) {
  PayloadReader in(payload);
  const auto kind = static_cast<FrameKind>(in.U8());
  in.U32();
  if (kind == FrameKind::Record) {
    const std::size_t index = in.U16();
    in.Paint();
    in.U8();
    PointBlock points;
    for (PointEntry& e : points) e = in.Entry();
    if (in.Short() || !in.AtEnd()) return false;
    if (starts_.size() <= index) starts_.resize(index + 1, Unknown);
    starts_[index] = CountStrokeStarts(points, PointBufferSize);
  } else if (kind == FrameKind::Truncate) {
    const std::size_t count = in.U16();
    if (in.Short() || count > starts_.size()) return false;
    starts_.resize(count);
  } else if (kind == FrameKind::State) {
    const std::size_t records = in.U16();
    in.U16();
    in.Paint();
    in.U8();
    const int count = std::min<int>(in.U16(), LastPointIndex);
    PointBlock points;
    points.fill(CodeEntry(EmptyCode));
    for (int i = 0; i < count; ++i) points[static_cast<std::size_t>(i)] = in.Entry();
    if (in.Short()) return false;
    // Records it counts that no frame showed were in an unreadable one.
    starts_.resize(records, Unknown);
    last_ = std::find(starts_.begin(), starts_.end(), Unknown) != starts_.end()
                ? std::nullopt
                : std::optional(std::accumulate(starts_.begin(), starts_.end(), CountStrokeStarts(points, count)));
  } else if (kind != FrameKind::Name && kind != FrameKind::Palette) {
    return false;
  }
  return true;
}

void StrokeTally::Unreadable(std::size_t size) {
  // A truncate may have dropped any of the records: each is known again once a frame shows it.
  if (size == TruncateFrameSize) std::fill(starts_.begin(), starts_.end(), Unknown);
  if (size == RecordFrameSize) starts_.push_back(Unknown);  // records come in order
}

// Counts on from the unreadable frame at `at`, whose serial should be `serial`: each unreadable
// frame is stepped over to the next whole one, which must carry the serial after it. Nothing when
// the frames after the damage cannot be followed to the end.
std::optional<int> CountPastDamage(std::span<const std::uint8_t> bytes, std::size_t at, std::uint32_t serial,
                                   StrokeTally tally) {
  for (;;) {
    const auto next = NextWholeFrame(bytes, at + 1, serial + 1);
    if (!next) return IsTornTail(bytes, at, serial) ? tally.Last() : std::nullopt;
    if (const auto payload = RepairedPayload(bytes, at, *next - at)) {
      if (!tally.Whole(*payload)) return std::nullopt;
    } else {
      tally.Unreadable(*next - at);
    }
    at = *next;
    ++serial;
    while (at < bytes.size()) {
      const auto payload = WholePayload(bytes, at);
      if (!payload) break;
      if (SerialAt(bytes, at) != serial || !tally.Whole(*payload)) return std::nullopt;
      at += FrameOverhead + payload->size();
      ++serial;
    }
    if (at == bytes.size() || IsTornTail(bytes, at, serial)) return tally.Last();
  }
}
}  // namespace

void AppendJournalHeader(std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  out.insert(out.end(), std::begin(JournalMagic), std::end(JournalMagic));
  Put32(out, JournalFormatVersion);
  Put32(out, Crc(std::span(out).subspan(start)));
}

void AppendBeginFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, const PictureName& name, int capacity,
                      int growthStep, int baseCount) {
  FrameWriter frame(out, FrameKind::Begin, serial);
  PutName(out, name);
  Put16(out, static_cast<std::uint16_t>(capacity));
  Put16(out, static_cast<std::uint16_t>(growthStep));
  Put16(out, static_cast<std::uint16_t>(baseCount));
}

void AppendNameFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, const PictureName& name) {
  FrameWriter frame(out, FrameKind::Name, serial);
  PutName(out, name);
}

void AppendRecordFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, int index, const StrokeRecord& record) {
  FrameWriter frame(out, FrameKind::Record, serial);
  Put16(out, static_cast<std::uint16_t>(index));
  PutPaint(out, record.Paint);
  Put8(out, record.SecondSize);
  PutPoints(out, record.Points.data(), PointBufferSize);
}

void AppendPaletteFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, const JournalPalette& palette) {
  FrameWriter frame(out, FrameKind::Palette, serial);
  const auto bytes = EncodePalette(palette.Contents);
  out.insert(out.end(), bytes.begin(), bytes.end());
  Put8(out, palette.JoinMode ? 1 : 0);
  Put8(out, palette.UndoShown ? 1 : 0);
  out.insert(out.end(), {palette.MixtureInk.Red, palette.MixtureInk.Green, palette.MixtureInk.Blue});
}

void AppendTruncateFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, int recordCount, int capacity) {
  FrameWriter frame(out, FrameKind::Truncate, serial);
  Put16(out, static_cast<std::uint16_t>(recordCount));
  Put16(out, static_cast<std::uint16_t>(capacity));
}

void AppendStateFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, int recordCount, int capacity,
                      const PendingBuffer& pending) {
  FrameWriter frame(out, FrameKind::State, serial);
  Put16(out, static_cast<std::uint16_t>(recordCount));
  Put16(out, static_cast<std::uint16_t>(capacity));
  PutPaint(out, pending.Paint);
  Put8(out, pending.FromLeft ? 1 : 0);
  const int count = std::clamp<int>(pending.PointCount, 0, LastPointIndex);
  Put16(out, static_cast<std::uint16_t>(count));
  PutPoints(out, pending.Points.data(), count);
}

namespace {

// The header's verdict on the file's first bytes (all of them, when fewer than a header's):
// nothing when it is a journal this version reads.
std::optional<JournalReadResult> RefusedHeader(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  const std::size_t magicSeen = std::min(size, sizeof JournalMagic);
  if (magicSeen != 0 && std::memcmp(bytes.data(), JournalMagic, magicSeen) != 0)
    return JournalReadResult(JournalFault::NotAJournal, "The file is not a pelluma recovery journal.");
  // Cut short while it was being made: it never held a step.
  if (size < JournalHeaderSize) return JournalReadResult(JournalFault::Empty, std::string(NoStepText));
  if (Get32(&bytes[12]) != Crc(bytes.first(12)))
    return JournalReadResult(JournalFault::NotAJournal, "The recovery journal's header is damaged.");
  const std::uint32_t version = Get32(&bytes[8]);
  if (version > JournalFormatVersion)
    return JournalReadResult(JournalFault::NewerFormat, "The recovery journal was written by a newer pelluma (format " +
                                                            std::to_string(version) + "); this one reads format " +
                                                            std::to_string(JournalFormatVersion) + ".");
  if (version == 0) return JournalReadResult(JournalFault::NotAJournal, "The recovery journal's header is damaged.");
  return std::nullopt;
}

}  // namespace

struct JournalDecoder::State {
  std::vector<std::uint8_t> held;  // the bytes from the next frame not applied on (or the header)
  std::size_t heldAt = 0;          // where they lie in the file
  bool headerRead = false;
  std::optional<JournalReadResult> refused;  // by the header
  Replay replay;
  int frame = 1;                      // the number of the frame at `heldAt`
  bool atBadFrame = false;            // the frame at `heldAt` is not whole, and will not become whole
  Status damage = Status::Success();  // a frame that does not fit the others: the end

  // Applies the whole frames at the start of `bytes`, which lie at heldAt in the file; returns
  // where the first frame not applied begins.
  std::size_t ApplyFrames(std::span<const std::uint8_t> bytes, std::size_t at) {
    while (at < bytes.size()) {
      const auto payload = WholePayload(bytes, at);
      if (!payload) {
        // A frame still coming has its length field, or all it claims, beyond the bytes so far.
        const auto length = ClaimedLength(bytes, at);
        atBadFrame = bytes.size() - at >= 4 && !(length && FrameOverhead + *length > bytes.size() - at);
        return at;
      }
      if (Status why = replay.Apply(*payload); !why.Ok()) {
        damage = std::move(why);
        return at;
      }
      at += FrameOverhead + payload->size();
      ++frame;
    }
    return at;
  }
};

JournalDecoder::JournalDecoder() : state_(std::make_unique<State>()) {}
JournalDecoder::~JournalDecoder() = default;

bool JournalDecoder::Take(std::span<const std::uint8_t> part) {
  State& s = *state_;
  if (s.refused || !s.damage.Ok()) return false;
  // The part itself while nothing is held, so that bytes parsed whole are never copied.
  std::span<const std::uint8_t> bytes = part;
  if (!s.held.empty() || (!s.headerRead && part.size() < JournalHeaderSize)) {
    s.held.insert(s.held.end(), part.begin(), part.end());
    bytes = s.held;
  }
  std::size_t at = 0;
  if (!s.headerRead) {
    if (bytes.size() < JournalHeaderSize) return true;
    if ((s.refused = RefusedHeader(bytes))) return false;
    s.headerRead = true;
    at = JournalHeaderSize;
  }
  if (!s.atBadFrame) at = s.ApplyFrames(bytes, at);
  // Only the bytes from the first frame not applied on are kept.
  if (bytes.data() == s.held.data()) {
    s.held.erase(s.held.begin(), s.held.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    s.held.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  }
  s.heldAt += at;
  return s.damage.Ok();
}

JournalReadResult JournalDecoder::Finish() {
  State& s = *state_;
  if (s.refused) return std::move(*s.refused);
  if (!s.headerRead) return *RefusedHeader(s.held);  // shorter than a header
  const std::span<const std::uint8_t> bytes = s.held;
  Replay& replay = s.replay;
  Status damage = s.damage;
  bool tornTail = false;
  bool countable = false;
  // A frame that did not come whole: a torn last write, or damage.
  if (damage.Ok() && !bytes.empty()) {
    if (IsTornTail(bytes, 0, replay.NextSerial())) {
      tornTail = true;
    } else {
      damage = Damage("step " + std::to_string(s.frame) + " at byte " + std::to_string(s.heldAt) +
                      " fails its checksum, and more follows it");
      countable = true;
    }
  }
  if (!damage.Ok() && !replay.HasCommitted()) return JournalReadResult(JournalFault::Damaged, damage.Error());
  if (!replay.HasCommitted()) return {JournalFault::Empty, std::string(NoStepText)};
  RecoveredPicture picture = replay.Take();
  picture.LostLastStep = damage.Ok() && (tornTail || replay.HasUncommitted());
  if (!damage.Ok()) {
    picture.Damaged = true;
    if (countable) {
      const auto last = CountPastDamage(bytes, 0, replay.NextSerial(), StrokeTally(replay.RecordStarts()));
      if (last) picture.UnreadStrokes = *last - picture.StrokeCount;
    }
  }
  return picture;
}

JournalReadResult ParseJournal(std::span<const std::uint8_t> bytes) {
  JournalDecoder decoder;
  decoder.Take(bytes);
  return decoder.Finish();
}

}  // namespace pelluma
