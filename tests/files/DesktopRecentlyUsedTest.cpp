// The desktop's list of recently used files: a picture added or moved to the end, the other
// programs' entries kept, a list it does not understand left alone.
#include <gtest/gtest.h>

#include "files/DesktopRecentlyUsed.h"
#include "support/TestFiles.h"

namespace pelluma::test {
namespace {

// The default time is 2026-12-26 00:00:00 UTC. Being fixed, it lets a test expect the exact text
// of the added attribute.
RecentlyUsedEntry Entry(const std::string& path, std::time_t when = 1798243200) {
  return {path, "application/x-pelluma-picture", "pelluma", "pelluma %u", when};
}

// Counts the places where part begins, overlapping ones included, since the search goes on one
// character after each hit.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DesktopRecentlyUsed, AFreshListHoldsTheEntryWithItsUriTypeAndProgram) {
  // The slashes stay, while the space, the ampersand and both UTF-8 bytes of the ä (C3 A4) are
  // percent-encoded.
  EXPECT_EQ(FileUri("/home/a b/Bild ä&.qfo"), "file:///home/a%20b/Bild%20%C3%A4%26.qfo");
  const auto list = WithRecentlyUsed("", Entry("/home/a b/Bild.qfo"));
  ASSERT_TRUE(list.Ok()) << list.Error();
  const std::string& text = *list;
  // With a start position of 0, rfind can match only at the very beginning, so this checks the
  // prefix without searching the whole text.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"", 0), 0u);
  EXPECT_NE(text.find("<bookmark href=\"file:///home/a%20b/Bild.qfo\" added=\"2026-12-26T00:00:00Z\""),
            std::string::npos);
  EXPECT_NE(text.find("<mime:mime-type type=\"application/x-pelluma-picture\"/>"), std::string::npos);
  // The command is wrapped in apostrophes, which appear escaped inside the attribute.
  EXPECT_NE(text.find("<bookmark:application name=\"pelluma\" exec=\"&apos;pelluma %u&apos;\""), std::string::npos);
  // The closing tag and its newline are 8 characters, so nothing may follow them.
  EXPECT_EQ(text.substr(text.size() - 8), "</xbel>\n");
}

TEST(DesktopRecentlyUsed, KeepsOtherEntriesAndMovesAnOldOneOfTheFileToTheEnd) {
  // The file's own entry stands first here, so moving it to the end changes the order and can be
  // told from leaving it in place.
  const std::string others =
      "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n"
      "  <bookmark href=\"file:///x/mine.qfo\" added=\"old\"><info/></bookmark>\n"
      "  <bookmark href=\"file:///x/letter.txt\" added=\"old\"><info/></bookmark>\n"
      "</xbel>\n";
  const auto list = WithRecentlyUsed(others, Entry("/x/mine.qfo"));
  ASSERT_TRUE(list.Ok()) << list.Error();
  // One hit means that the old entry was taken out and not merely joined by a second one.
  EXPECT_EQ(Count(*list, "file:///x/mine.qfo"), 1u);
  EXPECT_NE(list->find("  <bookmark href=\"file:///x/letter.txt\" added=\"old\"><info/></bookmark>\n"),
            std::string::npos);
  EXPECT_LT(list->find("letter.txt"), list->find("mine.qfo"));
  // This text could occur only if the old entry of mine.qfo still stood right before the letter's.
  EXPECT_EQ(list->find("added=\"old\"><info/></bookmark>\n  <bookmark href=\"file:///x/letter"), std::string::npos);
  EXPECT_FALSE(WithRecentlyUsed("<xbel><bookmark", Entry("/x/mine.qfo")).Ok());  // cut short
}

TEST(DesktopRecentlyUsed, IsWrittenInTheDataFolderAndNothingIsWrittenOverAListItDoesNotUnderstand) {
  test::ScratchFolder folder;
  // Without a folder argument the list goes to the data folder. The second call has to read back
  // what the first wrote, or the count below would be 1.
  ASSERT_TRUE(AddToRecentlyUsed(Entry("/x/a.qfo")).Ok());
  ASSERT_TRUE(AddToRecentlyUsed(Entry("/x/b.qfo")).Ok());
  const test::Bytes written = test::FileContents(folder.DataHome() / "recently-used.xbel");
  const std::string text(written.begin(), written.end());
  EXPECT_EQ(Count(text, "<bookmark href="), 2u);
  // The bookmark and the list are never closed. This copy lies in the scratch folder itself, apart
  // from the good list above, which is why the call below names its folder.
  const std::string damaged = "<xbel><bookmark href=\"file:///x/c\">";
  test::PutFile(folder / "recently-used.xbel", test::Bytes(damaged.begin(), damaged.end()));
  EXPECT_FALSE(AddToRecentlyUsed(Entry("/x/a.qfo"), folder.Path()).Ok());
  EXPECT_EQ(test::FileContents(folder / "recently-used.xbel"), test::Bytes(damaged.begin(), damaged.end()));
}

}  // namespace
}  // namespace pelluma::test
