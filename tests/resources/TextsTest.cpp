// The table of texts: every key in both languages, the Japanese session's texts the program's
// original ones, and the filling in of what a text names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/Texts.h"

namespace pelluma::test {
namespace {

TEST(Texts, EveryKeyHasAnEnglishAndAJapaneseText) {
  std::set<std::string_view> keys;
  for (const TextEntry& entry : AllTexts()) {
    EXPECT_FALSE(entry.english.empty()) << entry.key;
    EXPECT_FALSE(entry.japanese.empty()) << entry.key;
    EXPECT_TRUE(keys.insert(entry.key).second) << "twice: " << entry.key;
    // The same things filled in, in both languages.
    for (const char* mark : {"%1", "%2", "%3", "\t"})
      EXPECT_EQ(entry.english.find(mark) == std::string_view::npos, entry.japanese.find(mark) == std::string_view::npos)
          << entry.key << " " << mark;
  }
}

TEST(Texts, TheJapaneseSessionKeepsTheOriginalTexts) {
  const struct {
    TextId id;
    std::string_view original;
  } originals[] = {
      {TextId::MenuFile, "&File"},
      {TextId::MenuNew, "&New\tCtrl+N"},
      {TextId::MenuOpen, "&Open\tCtrl+O"},
      {TextId::MenuSave, "&Save\tCtrl+S"},
      {TextId::MenuSaveAs, "Save&As\tCtrl+A"},
      {TextId::MenuExport, "&Export Image…"},
      {TextId::MenuQuit, "&Quit\tCtrl+Q"},
      {TextId::TimerFailureText, "必要なタイマ－が確保できないので終了します。"},
      {TextId::TimerFailureCaption, "タイマ－不足"},
      {TextId::OpenDialogCaption, "オープン"},
      {TextId::SaveAsDialogCaption, "新規保管"},
      {TextId::ExportDialogCaption, "新規保管"},
      {TextId::DialogFileNameLabel, "ファイル名(\x1EN\x1Fﾅ):"},
      {TextId::DialogDirectoryLabel, "ディレクトリ:"},
      {TextId::DialogFilesLabel,
       "ファイル(\x1E"
       "F\x1Fﾌ):"},
      {TextId::DialogDirectoriesLabel,
       "ディレクトリ(\x1E"
       "D\x1Fﾃ):"},
      {TextId::DialogOk, "了解"},
      {TextId::DialogCancel, "取消"},
      {TextId::AskToSaveText, "Do you want to save?"},
      {TextId::AskToSaveCaption, "File has changed"},
      {TextId::OpenFailedCaption, "File not opened"},
      {TextId::SaveFailedCaption, "File not saved"},
      {TextId::ExportFailedCaption, "Image not exported"},
      {TextId::ReplaceText, "%1 already exists. Do you want to replace it?"},
      {TextId::ReplaceCaption, "File exists"},
      {TextId::PictureFullText,
       "The picture is full: it cannot take more strokes. What is painted now is not recorded."},
      {TextId::PictureFullCaption, "Picture full"},
      {TextId::PaletteNotSavedText, "The palette could not be saved. %1"},
      {TextId::PaletteNotSavedCaption, "Palette not saved"},
      {TextId::Untitled, "Untitled"},
      {TextId::JournalCaption, "Recovery journal"},
      {TextId::RecoverCaption, "Recover picture"},
      {TextId::RecoverQuestion, "pelluma ended without saving a picture (%1, %2%3). Do you want to recover it?"},
      {TextId::RecoverNameInFolder, "%1 in %2"},
      {TextId::RecoverNameUnknownFolder, "%1, from a folder not known"},
      {TextId::RecoverLostLastStroke, "; the last stroke could not be read, and the journal is kept as it is"},
      {TextId::JournalKeptAs, "%1 The journal is kept as %2."},
      {TextId::JournalNotRecovered, "The picture was not recovered."},
      {TextId::JournalBufferDamaged, "The recovery journal's point buffer is damaged."},
  };
  for (const auto& o : originals) EXPECT_EQ(Text(o.id, Language::Japanese), o.original);
}

TEST(Texts, AnEnglishSessionHasNoJapaneseText) {
  for (const TextEntry& entry : AllTexts())
    for (unsigned char c : entry.english)
      // UTF-8 lead bytes of the Japanese blocks (U+3000 and above) are 0xE3 to 0xEF, those of
      // the punctuation English uses (… “ ” ©) 0xE2 and 0xC2.
      EXPECT_TRUE(c < 0xE3) << entry.key << ": " << entry.english;
  EXPECT_EQ(Text(TextId::MenuOpen, Language::English), "&Open…\tCtrl+O");
  EXPECT_EQ(Text(TextId::MenuSaveAs, Language::English), "Save &As…\tCtrl+A");
}

TEST(Texts, FillsInWhatTheyNameInOrder) {
  const Language before = CurrentLanguage();
  SetLanguage(Language::English);
  EXPECT_EQ(Text(TextId::JournalKeptAs, {"Why.", "\"there\""}), "Why. The journal is kept as \"there\".");
  EXPECT_EQ(Text(TextId::ReplaceText, {"100% a.qfo"}), "100% a.qfo already exists. Do you want to replace it?");
  EXPECT_EQ(Text(TextId::ReplaceText, {}), "%1 already exists. Do you want to replace it?");
  SetLanguage(before);
}

}  // namespace
}  // namespace pelluma::test
