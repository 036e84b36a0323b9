// What a save may replace: the file behind links (kept as links), never a special file or a
// write-protected one, and names up to the folder's limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include "FileTestSupport.h"
#include "support/WindowHarness.h"

namespace pelluma::test {
namespace {

// A plain substring search, so each case gives only the telling part of the reason; an empty text
// matches any error.
bool Mentions(const Status& s, const std::string& text) { return s.Error().find(text) != std::string::npos; }

// --- Symbolic links -------------------------------------------------------------------------

struct LinkCase {
  const char* name;
  // Made in this order; a target need not exist when its link is made, which is what allows
  // dangling links and loops. Relative targets count from the link's own folder.
  std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
  std::vector<std::string> folders;                        // made first
  std::string saveTo;
  std::string expectWritten;  // the file that receives the picture, or empty for a refusal
  // Read only when expectWritten is empty.
  std::string reasonMentions;
};

TEST(SaveThroughLinks, WritesTheLinksTargetAndKeepsTheLinkOrRefusesClearly) {
  const LinkCase cases[] = {
      {"chain of links to a file", {{"l1.qfo", "file.qfo"}, {"l2.qfo", "l1.qfo"}}, {}, "l2.qfo", "file.qfo", ""},
      {"dangling link", {{"link.qfo", "new.qfo"}}, {}, "link.qfo", "new.qfo", ""},
      {"dangling link into a folder", {{"link.qfo", "sub/new.qfo"}}, {"sub"}, "link.qfo", "sub/new.qfo", ""},
      {"dangling link through a link to a folder",
       {{"dir", "sub"}, {"link.qfo", "dir/new.qfo"}},
       {"sub"},
       "link.qfo",
       "sub/new.qfo",
       ""},
      {"dangling link into a missing folder",
       {{"link.qfo", "missing/new.qfo"}},
       {},
       "link.qfo",
       "",
       "leads to \"missing/new.qfo\", which cannot be created: No such file"},
      {"loop of two links", {{"a.qfo", "b.qfo"}, {"b.qfo", "a.qfo"}}, {}, "a.qfo", "", "loop"},
      {"link to itself", {{"a.qfo", "a.qfo"}}, {}, "a.qfo", "", "loop"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    // One record here against the three saved below, so the bytes tell an untouched file from a
    // written one.
    PutFile("file.qfo", SerializePicture(NumberedPicture(1)));
    for (const auto& f : c.folders) fs::create_directory(f);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);

    const Status saved = WritePicture(NumberedPicture(3), c.saveTo);
    for (const auto& [link, to] : c.links) {  // every link is still the same link
      // A save that renamed its new file onto the link itself would leave a regular file here and
      // fail this check.
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(fs::read_symlink(link), to) << link;
    }
    if (c.expectWritten.empty()) {
      EXPECT_FALSE(saved.Ok());
      EXPECT_TRUE(Mentions(saved, c.reasonMentions)) << saved.Error();
      // No refused case points at file.qfo, so a refusal must leave it with its single record.
      EXPECT_EQ(FileContents("file.qfo"), SerializePicture(NumberedPicture(1)));
    } else {
      ASSERT_TRUE(saved.Ok()) << saved.Error();
      // KindOf does not follow links, so the written path must itself be a regular file.
      EXPECT_EQ(KindOf(c.expectWritten), S_IFREG);
      EXPECT_EQ(FileContents(c.expectWritten), SerializePicture(NumberedPicture(3)));
    }
    // The folders start empty: after a successful save the picture is the one entry, and a
    // leftover temporary would make it two.
    for (const auto& f : c.folders) EXPECT_EQ(SortedNames(f).size(), c.expectWritten.empty() ? 0u : 1u) << f;
  }
}

// The second scratch folder is the current one, so link.qfo lies there while its target lies in
// the first. Listing both shows that no temporary stays behind on either side.
TEST(SaveThroughLinks, AnAbsoluteLinkIntoAnotherFolderWritesThere) {
  ScratchFolder other;
  const fs::path elsewhere = other.Path() / "elsewhere.qfo";
  ScratchFolder folder;
  fs::create_symlink(elsewhere, "link.qfo");
  ASSERT_TRUE(WritePicture(NumberedPicture(2), "link.qfo").Ok());
  EXPECT_EQ(FileContents(elsewhere), SerializePicture(NumberedPicture(2)));
  EXPECT_EQ(SortedNames(), std::vector<std::string>{"link.qfo"});
  EXPECT_EQ(SortedNames(other.Path()), std::vector<std::string>{"elsewhere.qfo"});
}

// --- Targets that are not regular files -----------------------------------------------------

struct SpecialTarget {
  const char* name;
  // Gets the path the writer will be given; the link cases also make "node" beside it and put a
  // link to that at the path.
  std::function<bool(const fs::path&)> make;  // false: cannot be made here (skipped)
  // Taken without following links, so for the link cases it is S_IFLNK and not the kind of the
  // node.
  mode_t kind;                                // what must still be at the path afterwards
  std::string reasonMentions;
};

TEST(SpecialTargets, EveryWriterRefusesThemAndLeavesThemAsTheyWere) {
  // In the link cases && makes no link when the node could not be made, and the comma turns the
  // void create_symlink call into true.
  const SpecialTarget targets[] = {
      {"FIFO", MakeFifo, S_IFIFO, "a FIFO (named pipe), not a regular file"},
      {"device node", MakeDeviceNode, S_IFCHR, "a character device, not a regular file"},
      {"folder", [](const fs::path& p) { return fs::create_directory(p); }, S_IFDIR, "a directory, not a regular file"},
      {"link to a FIFO", [](const fs::path& p) { return MakeFifo("node") && (fs::create_symlink("node", p), true); },
       S_IFLNK, "a FIFO"},
      {"link to a device node",
       [](const fs::path& p) { return MakeDeviceNode("node") && (fs::create_symlink("node", p), true); }, S_IFLNK,
       "a character device"},
  };
  for (const Writer& writer : AllWriters()) {
    for (const SpecialTarget& t : targets) {
      SCOPED_TRACE(std::string(writer.name) + " onto a " + t.name);
      ScratchFolder folder;
      const fs::path target = std::string("target") + writer.extension;
      // Making a device node usually needs privileges. The loop goes on instead of using
      // GTEST_SKIP, which would leave the test and drop the remaining combinations.
      if (!t.make(target)) {
        std::cout << "skipped (cannot be made here): " << t.name << "\n";
        continue;
      }
      // Listed after the target is made, so it holds the target and any "node"; the same list
      // afterwards means nothing was added, renamed or removed.
      const auto before = SortedNames();
      const Status written = writer.write(target);
      EXPECT_FALSE(written.Ok());
      EXPECT_TRUE(Mentions(written, t.reasonMentions)) << written.Error();
      EXPECT_EQ(KindOf(target), t.kind);
      // Only the link cases have a "node". The link surviving is not enough: a save through it
      // could have put a regular file in the node's place.
      if (fs::exists("node")) {
        EXPECT_NE(KindOf("node"), S_IFREG);
      }
      EXPECT_EQ(SortedNames(), before);
    }
  }
}

TEST(SpecialTargets, ThePalettesExitWriteLeavesALinkToADeviceNodeAlone) {
  ScratchFolder folder;
  // Checked before stderr is captured, because GTEST_SKIP returns at once and would leave the
  // capture running.
  if (!MakeDeviceNode("node")) GTEST_SKIP() << "no right to make a device node here";
  fs::create_symlink("node", PaletteFileName);
  ::testing::internal::CaptureStderr();
  {
    // The inner block destroys the window before the captured text is fetched, so messages from
    // its shutdown are included.
    test::WindowHarness h;
    h.Menu(CM_EXIT);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(KindOf(PaletteFileName), S_IFLNK);
  EXPECT_EQ(KindOf("node"), S_IFCHR);
  // Refused at start-up as a link, so never written through.
  EXPECT_NE(err.find("it is a symbolic link, which is not followed here."), std::string::npos) << err;
}

// --- Write-protected files ------------------------------------------------------------------

TEST(WriteProtected, AFileWhosePermissionsForbidWritingIsNotReplaced) {
  // Renaming over a file needs write permission on the folder, not on the file, so the refusal has
  // to come from looking at the mode. 0200 shows that the old file need not be readable to be
  // replaced.
  const struct {
    fs::perms mode;
    bool replaced;
  } cases[] = {
      {fs::perms(0444), false}, {fs::perms(0400), false},
      {fs::perms(0044), false},  // others may write nothing either; the owner's bits decide
      {fs::perms(0644), true},  {fs::perms(0200), true},
  };
  for (const auto& c : cases) {
    // Printed in decimal: 0444 appears as 292.
    SCOPED_TRACE(static_cast<int>(c.mode));
    ScratchFolder folder;
    const Bytes old = SerializePicture(NumberedPicture(1));
    PutFile("mine.qfo", old);
    fs::permissions("mine.qfo", c.mode);
    const Status written = WritePicture(NumberedPicture(2), "mine.qfo");
    EXPECT_EQ(written.Ok(), c.replaced) << written.Error();
    // A replaced file keeps the old one's mode. This must come before the next line, which changes
    // the mode.
    EXPECT_EQ(fs::status("mine.qfo").permissions(), c.mode);
    // 0044 and 0200 give the owner no read permission, without which an ordinary user could not
    // read the contents back.
    fs::permissions("mine.qfo", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(FileContents("mine.qfo"), c.replaced ? SerializePicture(NumberedPicture(2)) : old);
    if (!c.replaced) {
      EXPECT_TRUE(Mentions(written, "Cannot replace \"mine.qfo\": the file is write-protected")) << written.Error();
    }
    EXPECT_EQ(SortedNames(), std::vector<std::string>{"mine.qfo"});
  }
}

TEST(WriteProtected, SaveInTheWindowSaysWhyAndThePictureStaysModified) {
  ScratchFolder folder;
  test::WindowHarness h;
  h.Host().QueueChoice(std::string("ro.qfo"));
  h.LeftClick(100, 100);
  h.Menu(CM_FILESAVEAS);
  ASSERT_EQ(h.Window().Session().Modified, 0) << h.Log();
  // Protected only after the first save has created the file and cleared Modified, so the next
  // click and Save meet a file that has become read-only.
  fs::permissions("ro.qfo", fs::perms(0444));
  const Bytes saved = FileContents("ro.qfo");
  h.LeftClick(200, 200);
  h.Menu(CM_FILESAVE);
  EXPECT_NE(h.Log().find("message: File not saved: \"ro.qfo\": Cannot replace \"" + test::Absolute("ro.qfo") +
                         "\": the file is write-protected"),
            std::string::npos)
      << h.Log();
  EXPECT_EQ(h.Window().Session().Modified, 1);
  EXPECT_EQ(FileContents("ro.qfo"), saved);
}

// --- Long names -----------------------------------------------------------------------------

TEST(LongNames, EveryNameTheFolderTakesCanBeSaved) {
  ScratchFolder folder;
  // The limit counts bytes, not characters: the loop stops at 250 bytes (125 letters), and "x.qfo"
  // brings the name to exactly 255.
  std::string twoByteName;
  while (twoByteName.size() + 2 <= 251) twoByteName += "\xC3\xA9";  // é
  // With ".qfo" these are 204, 244, 250, 255 and 255 bytes. A temporary name adds a dot, ".tmp-",
  // the process number and a counter, so the longer ones fit only when cut.
  const std::string names[] = {
      std::string(200, 'a') + ".qfo", std::string(240, 'b') + ".qfo", std::string(246, 'c') + ".qfo",
      std::string(251, 'd') + ".qfo", twoByteName + "x.qfo",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), 255u);
    const Status written = WritePicture(NumberedPicture(1), name);
    ASSERT_TRUE(written.Ok()) << written.Error();
    // The first save creates the file and this one replaces it, so both ways are tried at each
    // length.
    ASSERT_TRUE(WritePicture(NumberedPicture(2), name).Ok());  // and replaced
    EXPECT_EQ(FileContents(name), SerializePicture(NumberedPicture(2)));
    EXPECT_EQ(SortedNames(), std::vector<std::string>{name});
    // Each name starts from an empty folder, which the one-name listing above relies on.
    fs::remove(name);
  }
  // 252 + 4 = 256 bytes, one more than the longest name above.
  const Status tooLong = WritePicture(NumberedPicture(1), std::string(252, 'e') + ".qfo");
  EXPECT_FALSE(tooLong.Ok());
  EXPECT_TRUE(Mentions(tooLong, "File name too long")) << tooLong.Error();
  EXPECT_TRUE(SortedNames().empty());
}

}  // namespace
}  // namespace pelluma::test
