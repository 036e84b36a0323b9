// Readers never wait on a FIFO or a device: they open without blocking and refuse anything
// that is not a regular file. Each case runs in a child process with an alarm, so a reader
// that blocks fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

#include "FileTestSupport.h"
#include "cli/InfoCommand.h"
#include "cli/RenderCommand.h"
#include "support/WindowHarness.h"

namespace pelluma::fileio {
namespace {

using testing::ScratchFolder;

// What went wrong, or empty.
using Check = std::function<std::string()>;

std::string Expect(bool ok, const std::string& what) { return ok ? "" : what + "\n"; }

// `stderrMatches` is a regular expression for what the child wrote to standard error.
void RunsWithoutBlocking(const Check& check, const char* stderrMatches = "") {
  EXPECT_EXIT(
      {
        ::alarm(10);
        const std::string problem = check();
        std::cerr << problem;
        std::_Exit(problem.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), stderrMatches);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SpecialFileReads, AreRefusedAtOnceWithTheReason) {
  const struct {
    const char* name;
    Check check;
  } cases[] = {
      {"FIFO picture",
       [] {
         const PictureReadResult read = ReadPicture("fifo.qfo");
         return Expect(!read.Ok() && read.Fault() == PictureFault::CannotOpen &&
                           Has(read.Error(), "it is a FIFO (named pipe), not a regular file"),
                       read.Error());
       }},
      {"device node picture",
       [] {
         if (!MakeDeviceNode("node.qfo")) return std::string();
         const PictureReadResult read = ReadPicture("node.qfo");
         return Expect(!read.Ok() && Has(read.Error(), "a character device"), read.Error());
       }},
      {"FIFO palette",
       [] {
         const auto read = ReadPaletteFile("fifo.qfo", 32);
         return Expect(!read.Ok() && Has(read.Error(), "FIFO"), read.Error());
       }},
      {"info of a FIFO",
       [] {
         std::ostringstream out, err;
         const int code = RunInfoCommand({"fifo.qfo"}, out, err);
         return Expect(code == 1 && Has(err.str(), "FIFO"), err.str());
       }},
      {"render of a FIFO",
       [] {
         std::ostringstream out, err;
         const int code = RunRenderCommand({"fifo.qfo", "out.png"}, out, err);
         return Expect(code == 1 && Has(err.str(), "FIFO") && !fs::exists("out.png"), err.str());
       }},
      {"Open of a FIFO in the window",
       [] {
         testing::WindowHarness h;
         h.LeftClick(100, 100);
         h.Host().QueueAnswer(MessageBoxResult::No);  // "Do you want to save?"
         h.Host().QueueChoice(std::string("fifo.qfo"));
         h.Menu(CM_FILEOPEN);
         return Expect(
             Has(h.Log(), "message: File not opened: \"fifo.qfo\": The file cannot be opened: it is a FIFO") &&
                 h.Window().Modified == 1 && h.Window().Untitled == 1,
             h.Log());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    ASSERT_TRUE(MakeFifo("fifo.qfo"));
    RunsWithoutBlocking(c.check);
  }
}

TEST(SpecialFileReads, AFifoNamedLikeThePaletteDoesNotHoldUpStartUp) {
  ScratchFolder folder;
  ASSERT_TRUE(MakeFifo(PaletteFileName));
  RunsWithoutBlocking(
      [] {
        testing::WindowHarness h;  // starts with the default palette
        std::string problem = Expect(h.Window().TubeCount == DefaultTubeCount, "tube count");
        h.Menu(CM_EXIT);  // and its exit write refuses the FIFO
        return problem + Expect(KindOf(PaletteFileName) == S_IFIFO, "palette.pen is no longer a FIFO");
      },
      "\"palette.pen\" in the current folder is not used and is left as it is. The file cannot be opened: it is a "
      "FIFO");
}

}  // namespace
}  // namespace pelluma::fileio
