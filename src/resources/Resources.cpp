/*
 * Builds the caption, menus, key table, file dialogs and small pictures afresh on each call. Menu
 * and dialog texts come through Text(), which uses the language current at that moment, so
 * SetLanguage has to run before loading, and a structure already loaded keeps its old texts. An
 * unknown id gives an empty result, except that the icon and cursor loaders ignore theirs.
 */
#include "resources/Resources.h"

#include "framework/Messages.h"
#include "resources/Texts.h"
#include "version/ProgramVersion.h"

namespace pelluma {

std::string LoadString(int id, std::size_t maxLength) {
  std::string text;
  if (id == CaptionString) text = ProgramNameAndVersion;
  // Cuts by bytes: a limit of 5 keeps the first five. Without the test, resize would lengthen a
  // shorter text with zero bytes.
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

std::vector<MenuPopup> LoadMenu(int id) {
  if (id != FileMenu) return {};
  // The File menu's Japanese texts are pinned by QtHostTest (TheFrameHasTheCaptionTheMenusAndAFixedClientArea).
  return {MenuPopup{Text(TextId::MenuFile),
                    {
                        {CM_FILENEW, Text(TextId::MenuNew)},
                        {CM_FILEOPEN, Text(TextId::MenuOpen)},
                        {CM_RECENTPICTURES, Text(TextId::MenuOpenRecent)},
                        {CM_FILESAVE, Text(TextId::MenuSave)},
                        {CM_FILESAVEAS, Text(TextId::MenuSaveAs)},
                        {CM_FILEEXPORT, Text(TextId::MenuExport)},
                        {CM_FILEEXPORTFILM, Text(TextId::MenuExportFilm)},
                        {CM_EXIT, Text(TextId::MenuQuit)},
                    }},
          MenuPopup{Text(TextId::MenuEdit),
                    {
                        {CM_EDITUNDO, Text(TextId::MenuUndo)},
                        {CM_EDITREDO, Text(TextId::MenuRedo)},
                    }},
          // The play of the painting and the time it takes, then the display's zoom.
          MenuPopup{Text(TextId::MenuView),
                    {
                        {CM_VIEWPLAY, Text(TextId::MenuPlayPainting)},
                        {0, ""},
                        {CM_PLAYPACE5, Text(TextId::MenuPlayIn5), true},
                        {CM_PLAYPACE10, Text(TextId::MenuPlayIn10), true},
                        {CM_PLAYPACE30, Text(TextId::MenuPlayIn30), true},
                        {0, ""},
                        {CM_ZOOMACTUAL, Text(TextId::MenuActualSize)},
                        {CM_ZOOMIN, Text(TextId::MenuZoomIn)},
                        {CM_ZOOMOUT, Text(TextId::MenuZoomOut)},
                        {CM_ZOOMFIT, Text(TextId::MenuFitToScreen)},
                    }},
          MenuPopup{Text(TextId::MenuHelp),
                    {
                        {CM_HELPGUIDE, Text(TextId::MenuHowToPaint)},
                        {CM_HELPABOUT, Text(TextId::MenuAbout)},
                    }}};
}

// The keys are the same in both languages. "Ctrl+=" beside "Ctrl++" lets zooming in work without
// Shift where plus is the shifted equals key. The hints are part of the menu texts, so a key
// changed here needs its hint changed there too.
std::vector<Accelerator> LoadAccelerators(int id) {
  if (id != AcceleratorTable) return {};
  // The keys the menus' hints show, the desktop's usual second key for Save As, and Ctrl+Y beside
  // Ctrl+Shift+Z for Redo, as editors have it.
  return {{"Ctrl+N", CM_FILENEW},    {"Ctrl+O", CM_FILEOPEN},         {"Ctrl+S", CM_FILESAVE},
          {"Ctrl+A", CM_FILESAVEAS}, {"Ctrl+Shift+S", CM_FILESAVEAS}, {"Ctrl+Q", CM_EXIT},
          {"Ctrl+Z", CM_EDITUNDO},   {"Ctrl+Shift+Z", CM_EDITREDO},   {"Ctrl+Y", CM_EDITREDO},
          {"F5", CM_VIEWPLAY},       {"Ctrl+0", CM_ZOOMACTUAL},       {"Ctrl++", CM_ZOOMIN},
          {"Ctrl+=", CM_ZOOMIN},     {"Ctrl+-", CM_ZOOMOUT},          {"F1", CM_HELPGUIDE}};
}

// Builds one control list, then the switch pairs it with the caption of the dialog asked for, so a
// control added here appears in all four dialogs. Each label stands directly before the control it
// names; labels share the id -1, while the other controls have ids of their own.
std::optional<DialogTemplate> LoadDialog(int id) {
  // The Japanese texts are pinned by QtHostTest (ResourceFileDialog.IsBuiltFromItsResourceWithTheJapaneseTexts).
  const std::vector<DialogControl> openControls = {
      {-1, ControlKind::Label, Text(TextId::DialogFileNameLabel)},
      {100, ControlKind::Edit, ""},
      {-1, ControlKind::Label, Text(TextId::DialogDirectoryLabel)},
      {101, ControlKind::Text, ""},
      {-1, ControlKind::Label, Text(TextId::DialogFilesLabel)},
      {102, ControlKind::ListBox, ""},
      {-1, ControlKind::Label, Text(TextId::DialogDirectoriesLabel)},
      {103, ControlKind::ListBox, ""},
      {1, ControlKind::DefaultButton, Text(TextId::DialogOk)},
      {2, ControlKind::Button, Text(TextId::DialogCancel)},
  };
  // The save dialogs have the open dialog's controls: the file list shows what the folder holds.
  switch (id) {
    case OpenDialog:
      return DialogTemplate{Text(TextId::OpenDialogCaption), openControls};
    case SaveAsDialog:
      return DialogTemplate{Text(TextId::SaveAsDialogCaption), openControls};
    case ExportDialog:
      return DialogTemplate{Text(TextId::ExportDialogCaption), openControls};
    case ExportFilmDialog:
      return DialogTemplate{Text(TextId::ExportFilmDialogCaption), openControls};
    default:
      return std::nullopt;
  }
}

// Scans single bytes, which works in UTF-8 because 0x1E and 0x1F never occur inside a longer
// character. The bytes 1E 4E 1F and a three-byte reading become "&N"; a marker without its closing
// 0x1F is copied unchanged.
std::string MnemonicToAmpersand(std::string_view stored) {
  std::string out;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\x1E' && i + 2 < stored.size() && stored[i + 2] == '\x1F') {
      out += '&';
      out += stored[i + 1];
      // i now stands on the 0x1F, and the loop's own ++i steps past it. A reading moves it on to
      // that reading's last byte: a marker at 0 takes i to 2, then 5, and the scan resumes at 6.
      i += 2;
      // Skip the half-width katakana reading (three bytes in UTF-8).
      if (i + 1 < stored.size() && static_cast<unsigned char>(stored[i + 1]) == 0xEF) i += 3;
      continue;
    }
    out += stored[i];
  }
  return out;
}

// CreatePatternBrush takes the first entry alone as the brush's colour, so all 64 must stay equal
// for the brush to match the pattern.
std::array<std::uint32_t, 64> LoadPatternBitmap() {
  std::array<std::uint32_t, 64> bits{};
  bits.fill(0xFFFFFFu);
  return bits;
}

// The rows must stay 16 strings of 16 characters to agree with the width and height given first.
ResourcePicture LoadIcon(int) {
  // A brush over three dabs of paint.
  return {16,
          16,
          0,
          0,
          {
              "..............##",
              ".............#+#",
              "............#+#.",
              "...........#+#..",
              "..........#+#...",
              ".........#+#....",
              "........###.....",
              ".......###......",
              "..####.##.......",
              ".#++++#.........",
              "#++++++#...###..",
              "#++++++#..#+++#.",
              "#++++++#..#+++#.",
              ".#++++#....###..",
              "..####..........",
              "................",
          }};
}

// The odd size gives an exact centre, with seven pixels on each side of (7, 7). The arms cover 0
// to 5 and 9 to 14, so what lies under the hot spot stays visible.
ResourcePicture LoadCursor(int) {
  // A thin cross with a one-pixel gap at its hot spot.
  return {15,
          15,
          7,
          7,
          {
              ".......#.......",
              ".......#.......",
              ".......#.......",
              ".......#.......",
              ".......#.......",
              ".......#.......",
              "...............",
              "######...######",
              "...............",
              ".......#.......",
              ".......#.......",
              ".......#.......",
              ".......#.......",
              ".......#.......",
              ".......#.......",
          }};
}

}  // namespace pelluma
