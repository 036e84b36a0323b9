// libFuzzer target for the journal reader: any input gives a result; a recovered picture is
// one the window can take (its point buffer rebuilds a recorder), and written again as a fresh
// journal it reads back to the same picture, buffer and name.
#include <cstdint>
#include <cstdlib>

#include "document/PictureFile.h"
#include "journal/JournalFormat.h"
#include "support/Invariant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelluma;
  using fuzz::Require;
  const JournalReadResult read = ParseJournal({data, size});
  // A journal that gives no picture says why.
  Require(read.Ok() == (read.Fault() == JournalFault::None) && read.Ok() == read.Error().empty());
  if (!read.Ok()) return 0;

  const RecoveredPicture& r = *read;
  Require(r.Picture != nullptr);
  const PictureDocument& picture = *r.Picture;
  Require(picture.Count() <= picture.Capacity() && picture.Capacity() <= LargestPictureCapacity);
  Require(IsRecordable(r.Pending) && RebuildRecorder(r.Pending).has_value());
  Require(r.StrokeCount >= 0);

  std::vector<std::uint8_t> again;
  AppendJournalHeader(again);
  std::uint32_t serial = 0;
  AppendBeginFrame(again, serial++, r.Name, picture.Capacity(), picture.GrowthStep(), picture.Count());
  for (int i = 0; i < picture.Count(); ++i) AppendRecordFrame(again, serial++, i, picture.Record(i));
  AppendStateFrame(again, serial++, picture.Count(), picture.Capacity(), r.Pending);
  const JournalReadResult reread = ParseJournal(again);
  Require(reread.Ok());
  Require(reread->Name == r.Name && reread->Pending == r.Pending);
  Require(SerializePicture(*reread->Picture) == SerializePicture(picture));
  Require(reread->StrokeCount == r.StrokeCount && !reread->LostSteps());
  return 0;
}
