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
  const bool recovered = read.Status == JournalStatus::Recovered;
  Require(recovered == read.Recovered.has_value());
  const bool told = read.Status == JournalStatus::Recovered || read.Status == JournalStatus::Empty;
  Require(told == read.Error.empty());
  if (!recovered) return 0;

  const RecoveredPicture& r = *read.Recovered;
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
  Require(reread.Status == JournalStatus::Recovered);
  Require(reread.Recovered->Name == r.Name && reread.Recovered->Pending == r.Pending);
  Require(SerializePicture(*reread.Recovered->Picture) == SerializePicture(picture));
  Require(reread.Recovered->StrokeCount == r.StrokeCount && !reread.Recovered->LostLastStep);
  return 0;
}
