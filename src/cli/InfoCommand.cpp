// The info subcommand: the reading and counting are the document's; this only words them.
#include "cli/InfoCommand.h"

#include "cli/CommandArguments.h"
#include "document/PictureFile.h"
#include "document/RecordSummary.h"
#include "files/FileNames.h"

namespace pelluma {
namespace {

// Only 1 takes the singular; 0 gives "0 points".
std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// `index` counts from 0 and is printed from 1. The int{} conversions make byte values print as
// numbers, where streaming them directly would print characters.
void DescribeRecord(std::ostream& out, int index, const StrokeRecord& r) {
  const RecordSummary s = SummarizeRecord(r);
  const StrokePaint& p = r.Paint;
  out << "record " << index + 1 << ": dilution " << int{p.Dilution} << ", colour " << int{p.Red} << " " << int{p.Green}
      << " " << int{p.Blue} << ", brush size " << int{p.BrushSize};
  if (r.SecondSize != p.BrushSize) out << " (second size byte " << int{r.SecondSize} << ")";
  // A stroke carried over from the previous record has no start in this one, so it is added: two
  // starts and a continuation give "3 strokes".
  out << "; " << Counted(s.points, "point", "points") << ", "
      << Counted(s.strokeStarts + (s.continuesStroke ? 1 : 0), "stroke", "strokes");
  if (s.continuesStroke) out << " (the first carried on from the record before)";
  out << "; ends with continue code: " << (s.endsWithContinue ? "yes" : "no") << "\n";
}

}  // namespace

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Checked before the argument count, so a doubled option is named instead of getting only the
  // usage line. Exit code 2 is for a bad command line, 1 for a picture that could not be read.
  if (RefuseRepeatedOption(args, "info", "usage: pelluma-cli info PICTURE.qfo\n", err)) return 2;
  if (args.size() != 1) {
    err << "usage: pelluma-cli info PICTURE.qfo\n";
    return 2;
  }
  const PictureReadResult read = ReadPicture(args[0]);
  if (!read.Ok()) {
    err << "pelluma-cli info: " << AboutFile(args[0], read.Error()) << "\n";
    return 1;
  }
  // Dereferenced only after Ok() has held.
  const PictureDocument& picture = **read;
  out << args[0] << ": " << Counted(picture.Count(), "record", "records") << ", capacity " << picture.Capacity()
      << ", growth step " << picture.GrowthStep() << "\n";
  for (int i = 0; i < picture.Count(); ++i) DescribeRecord(out, i, picture.Record(i));
  return 0;
}

}  // namespace pelluma
