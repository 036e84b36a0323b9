#include "resources/Resources.h"

#include "version/ProgramVersion.h"

namespace pelluma {

std::string LoadString(int id, std::size_t maxLength) {
  std::string text;
  if (id == CaptionString) text = ProgramNameAndVersion;
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

std::vector<MenuPopup> LoadMenu(int id) {
  if (id != FileMenu) return {};
  // The texts are pinned by QtHostTest (TheFrameHasTheCaptionTheFileMenuAndAFixedClientArea).
  return {MenuPopup{"&File",
                    {
                        {101, "&New\tCtrl+N"},
                        {102, "&Open\tCtrl+O"},
                        {103, "&Save\tCtrl+S"},
                        {104, "Save&As\tCtrl+A"},
                        {105, "&Export Image…"},
                        {106, "Export &Film…"},  // ja: フィルムの書き出し(&F)…
                        {112, "&Quit\tCtrl+Q"},
                    }},
          MenuPopup{"&Edit",
                    {
                        {121, "&Undo\tCtrl+Z"},
                        {122, "&Redo\tCtrl+Shift+Z"},
                    }},
          // The playback of the painting, and the time it takes.
          MenuPopup{"&View",
                    {
                        {310, "&Play Painting\tF5"},
                        {0, ""},
                        {311, "Play in &5 s", true},
                        {312, "Play in &10 s", true},
                        {313, "Play in &30 s", true},
                    }}};
}

MenuPopup JapaneseViewMenu() {
  return {"表示(&V)",
          {
              {310, "再生(&P)\tF5"},
              {0, ""},
              {311, "5 秒で再生(&5)", true},
              {312, "10 秒で再生(&1)", true},
              {313, "30 秒で再生(&3)", true},
          }};
}

MenuPopup JapaneseEditMenu() {
  return {"編集(&E)",
          {
              {121, "元に戻す(&U)\tCtrl+Z"},
              {122, "やり直し(&R)\tCtrl+Shift+Z"},
          }};
}

std::vector<Accelerator> LoadAccelerators(int id) {
  if (id != AcceleratorTable) return {};
  // The keys the menus' hints show, and Ctrl+Y beside Ctrl+Shift+Z for Redo, as editors have it.
  return {{"Ctrl+N", 101}, {"Ctrl+O", 102},       {"Ctrl+S", 103}, {"Ctrl+A", 104}, {"Ctrl+Q", 112},
          {"Ctrl+Z", 121}, {"Ctrl+Shift+Z", 122}, {"Ctrl+Y", 122}, {"F5", 310}};
}

std::optional<DialogTemplate> LoadDialog(int id) {
  // Labels carry their mnemonic as 0x1E, the letter, 0x1F and a half-width katakana letter.
  // The texts are pinned by QtHostTest (ResourceFileDialog.IsBuiltFromItsResourceWithTheJapaneseTexts).
  static constexpr std::string_view fileNameLabel = "ファイル名(\x1EN\x1Fﾅ):";
  static constexpr std::string_view directoryText = "ディレクトリ:";
  static constexpr std::string_view filesLabel =
      "ファイル(\x1E"
      "F\x1Fﾌ):";
  static constexpr std::string_view directoriesLabel =
      "ディレクトリ(\x1E"
      "D\x1Fﾃ):";
  const std::vector<DialogControl> openControls = {
      {-1, ControlKind::Label, fileNameLabel},    {100, ControlKind::Edit, ""},
      {-1, ControlKind::Label, directoryText},    {101, ControlKind::Text, ""},
      {-1, ControlKind::Label, filesLabel},       {102, ControlKind::ListBox, ""},
      {-1, ControlKind::Label, directoriesLabel}, {103, ControlKind::ListBox, ""},
      {1, ControlKind::DefaultButton, "了解"},    {2, ControlKind::Button, "取消"},
  };
  switch (id) {
    case OpenDialog:
      return DialogTemplate{"オープン", openControls};
    case SaveAsDialog:
      // The open dialog's controls: its file list shows what the folder holds already.
      return DialogTemplate{"新規保管", openControls};
    default:
      return std::nullopt;
  }
}

std::string MnemonicToAmpersand(std::string_view stored) {
  std::string out;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\x1E' && i + 2 < stored.size() && stored[i + 2] == '\x1F') {
      out += '&';
      out += stored[i + 1];
      i += 2;
      // Skip the half-width katakana reading (three bytes in UTF-8).
      if (i + 1 < stored.size() && static_cast<unsigned char>(stored[i + 1]) == 0xEF) i += 3;
      continue;
    }
    out += stored[i];
  }
  return out;
}

std::array<std::uint32_t, 64> LoadPatternBitmap() {
  std::array<std::uint32_t, 64> bits{};
  bits.fill(0xFFFFFFu);
  return bits;
}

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
