// The recover subcommand: reading the journal and storing its buffer are the journal's and the
// recorder's; this only puts the picture in a file and words the outcome.
#include "cli/RecoverCommand.h"

#include "document/PictureFile.h"
#include "files/FileNames.h"
#include "journal/OrphanedJournals.h"

namespace pelluma {

// OUT is touched only by WritePicture, after the journal has been read, its recorder rebuilt and
// the buffer stored, so a refusal before that leaves an existing file as it was. Lost or unread
// strokes are only reported: the status stays 0.
int RunRecoverCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: pelluma-cli recover JOURNAL OUT.qfo\n";
    return 2;
  }
  const auto fail = [&err](const std::string& file, const std::string& reason) {
    err << "pelluma-cli recover: " << AboutFile(file, reason) << "\n";
    return 1;
  };
  JournalReadResult read = ReadJournalFile(args[0]);
  if (!read.Ok()) return fail(args[0], read.Error());
  RecoveredPicture& recovered = *read;
  std::optional<PointRecorder> recorder = RebuildRecorder(recovered.Pending);
  if (!recorder) return fail(args[0], "The recovery journal's point buffer is damaged.");
  // An empty buffer is skipped. Otherwise its strokes go into the recovered picture itself, so
  // this has to come before the write.
  if (recorder->PointCount() != 0 && recorder->StoreBuffer(*recovered.Picture) == RecordOutcome::PictureFull)
    return fail(args[0], "The picture is full: its last strokes cannot be stored.");
  if (Status written = WritePicture(*recovered.Picture, args[1]); !written.Ok()) return fail(args[1], written.Error());
  out << AboutFile(args[1], StrokesText(recovered.StrokeCount) + " recovered") << "\n";
  if (recovered.LostLastStep) out << "The last step was cut short by the crash and is not in the picture.\n";
  if (recovered.Damaged) {
    // Each wording must run on into "could not be read". This one stands for a known count of 0;
    // an unknown count says "some strokes that", and a count of 3 is spelled out by StrokesText.
    std::string lacks = "its last steps, which";
    if (!recovered.UnreadStrokes)
      lacks = "some strokes that";
    else if (*recovered.UnreadStrokes > 0)
      lacks = StrokesText(*recovered.UnreadStrokes) + " that";
    out << "The recovery journal is damaged: the picture lacks " << lacks << " could not be read.\n";
  }
  return 0;
}

}  // namespace pelluma
