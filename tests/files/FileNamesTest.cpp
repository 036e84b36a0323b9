// The save's naming rule and how messages name a file.
#include <gtest/gtest.h>

#include "files/FileNames.h"

namespace pelluma::test {
namespace {

TEST(FileNames, TheDefaultExtensionIsAddedUnlessTheNameEndsInItAndTheExtensionAloneIsNoName) {
  // No value means that the typed text gives no usable name. The comparison ignores case, so
  // Bild.QFO stays as typed, and only the end counts: .qfofirst still gets the extension. Another
  // extension is kept and added to, as in x.ppm.png.
  const struct {
    const char* typed;
    const char* extension;
    std::optional<std::string> saved;
  } cases[] = {
      {"first", ".qfo", "first.qfo"},
      {"first.qfo", ".qfo", "first.qfo"},
      {"Bild.QFO", ".qfo", "Bild.QFO"},
      {"my.picture", ".qfo", "my.picture.qfo"},
      {".qfofirst", ".qfo", ".qfofirst.qfo"},
      {"x.ppm", ".png", "x.ppm.png"},
      {".qfo", ".qfo", std::nullopt},
      {".QFO", ".qfo", std::nullopt},
      {"", ".qfo", std::nullopt},
      {"plain", "", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveNameFor(c.typed, c.extension), c.saved) << c.typed;
}

TEST(FileNames, TheExtensionComesFromTheNameOfTheStartText) {
  // A name that is nothing but an extension counts as one here, unlike in std::filesystem, where a
  // leading dot starts a plain name.
  EXPECT_EQ(DefaultExtensionOf(".qfo"), ".qfo");
  EXPECT_EQ(DefaultExtensionOf("/pictures/first.qfo"), ".qfo");
  // A dot in a folder's name does not count.
  EXPECT_EQ(DefaultExtensionOf("/pic.tures/first"), "");
  EXPECT_EQ(DefaultExtensionOf("Bild.png"), ".png");
}

TEST(FileNames, AMessageNamesTheFileByItsNameThenTheReason) {
  EXPECT_EQ(AboutFile("pictures/first.qfo", "It is gone."), "\"first.qfo\": It is gone.");
  EXPECT_EQ(AboutFile("/home/someone/Documents/Paintings/2026/first.qfo", "It is gone."), "\"first.qfo\": It is gone.");
  // The root has no last name part, so the label shows the path itself.
  EXPECT_EQ(FileLabel("/"), "\"/\"");
}

}  // namespace
}  // namespace pelluma::test
