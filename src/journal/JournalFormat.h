// The journal file's bytes: a header (magic and format version), then frames, each its
// payload's length, the payload and a CRC32 of both. A frame is one step of the picture; a
// step is committed by its state frame, so a torn last write loses that step only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/PictureDocument.h"
#include "files/Status.h"
#include "journal/PendingBuffer.h"
#include "palette/PaletteFile.h"

namespace pelluma {

inline constexpr std::uint8_t JournalMagic[8] = {'P', 'L', 'M', 'J', 'R', 'N', 'L', '\n'};
// Format 2 adds the palette frame; a journal of format 1 reads as one without a palette.
inline constexpr std::uint32_t JournalFormatVersion = 2;
inline constexpr std::size_t JournalHeaderSize = 16;  // magic, version, CRC32 of both
inline constexpr std::size_t FrameOverhead = 8;       // length before, CRC32 after
// Larger than any frame the program writes (a record frame is 8199 bytes, a name frame at most
// LargestJournalName + 8), so that a damaged length is not mistaken for a torn write.
inline constexpr std::size_t LargestFramePayload = 64 * 1024;
inline constexpr std::size_t LargestJournalName = 32 * 1024;

// Frame kinds. A journal is a begin frame, the picture's records as it was then, and from then
// on a state frame after every step, preceded by the records the step added, by a name frame
// when the picture's name changed and by a palette frame when the palette changed (and in the
// begin step). An undo or redo that changed records drops them first with a truncate frame,
// which also gives the capacity the picture has after the step.
enum class FrameKind : std::uint8_t { Begin = 1, Name = 2, Record = 3, State = 4, Truncate = 5, Palette = 6 };

// The palette as the window shows it: every slot with its level, the selected slot and the tube
// count (the palette file's 490 bytes); the strip's two indicators, whether strokes are joined
// and whether a take-back was made; and the colour the mixture column's pens were last made
// from, which a level press on a tube leaves behind the mixture's own.
struct JournalPalette {
  PaletteContents Contents;
  bool JoinMode = false;
  bool UndoShown = false;
  RgbBytes MixtureInk{};
  friend bool operator==(const JournalPalette& a, const JournalPalette& b) {
    return a.Contents.Slots == b.Contents.Slots && a.Contents.CurrentSlot == b.Contents.CurrentSlot &&
           a.Contents.TubeCount == b.Contents.TubeCount && a.JoinMode == b.JoinMode && a.UndoShown == b.UndoShown &&
           a.MixtureInk == b.MixtureInk;
  }
};
// The most tubes a journaled palette may hold: the strip's columns in the window's width.
inline constexpr int JournalTubeLimit = 32;

struct PictureName {
  std::string FileName;
  bool Untitled = true;
  friend bool operator==(const PictureName&, const PictureName&) = default;
};

// Encoders: each appends one complete piece to `out`.
void AppendJournalHeader(std::vector<std::uint8_t>& out);
void AppendBeginFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, const PictureName& name, int capacity,
                      int growthStep, int baseCount);
void AppendNameFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, const PictureName& name);
void AppendRecordFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, int index, const StrokeRecord& record);
void AppendTruncateFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, int recordCount, int capacity);
void AppendPaletteFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, const JournalPalette& palette);
void AppendStateFrame(std::vector<std::uint8_t>& out, std::uint32_t serial, int recordCount, int capacity,
                      const PendingBuffer& pending);

// What a journal rebuilds: the window's picture, its name and flags, and the point buffer.
struct RecoveredPicture {
  PictureName Name;
  std::unique_ptr<PictureDocument> Picture;
  PendingBuffer Pending;
  std::optional<JournalPalette> Palette;  // the palette of the last step (none before format 2)
  int StrokeCount = 0;                    // stroke starts in the records and the buffer
  bool LostLastStep = false;              // a torn write at the end was dropped
  // Damage after the recovered step (not a torn write): the steps from there on are lost.
  bool Damaged = false;
  // With Damaged: how many more strokes the journal's last step held than the recovered one,
  // when the frames after the damage still allow counting them.
  std::optional<int> UnreadStrokes;
  // A step could not be read: the journal still holds what the picture lacks.
  bool LostSteps() const { return LostLastStep || Damaged; }
};

// Why a journal gives no picture.
enum class JournalFault {
  None,
  Empty,        // nothing was committed (a journal cut short before its first step)
  Damaged,      // damage (a bad frame that is not the last write, or frames that do not fit
                // together) before the first step was committed
  NewerFormat,  // written by a later version of the program
  NotAJournal,  // wrong magic or header
  Unreadable,   // the file could not be opened or read
};

// The journal reader's result: the picture of the last step committed before any damage, or
// the reason (a sentence fit for a message box) and which fault it is.
class [[nodiscard]] JournalReadResult : public ExpectedWithFault<RecoveredPicture, JournalFault> {
 public:
  using ExpectedWithFault::ExpectedWithFault;
};

// Trusts nothing: every length and value is checked, and any input gives a result. A torn
// write is only a short tail; any other bad frame is damage, and the picture is the one of the
// last step before it.
JournalReadResult ParseJournal(std::span<const std::uint8_t> bytes);

// ParseJournal for a file read part by part, so that a large journal's bytes are not all held
// beside the picture they make: Take() is handed the bytes in order, in parts of any size, and
// keeps only those of frames not yet applied (from a bad frame on, the rest of the file, which
// judges it); it says false once the rest need not be read. Finish() then gives what
// ParseJournal gives for all of them together.
class JournalDecoder {
 public:
  JournalDecoder();
  ~JournalDecoder();
  JournalDecoder(const JournalDecoder&) = delete;
  JournalDecoder& operator=(const JournalDecoder&) = delete;

  bool Take(std::span<const std::uint8_t> part);
  JournalReadResult Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelluma
