// The program's resources as data, in the session's language: the caption string, the menus,
// the dialog templates of the file dialogs, the white pattern bitmap, the icon and the cursor.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluma {

inline constexpr int CaptionString = 201;
inline constexpr int FileMenu = 44;
inline constexpr int AcceleratorTable = 41;
inline constexpr int CursorGroup = 42;
inline constexpr int IconGroup = 43;
inline constexpr int OpenDialog = 32512;
inline constexpr int SaveAsDialog = 32513;
inline constexpr int ExportDialog = 32515;  // the save dialog with its own caption
inline constexpr int ExportFilmDialog = 32516;

// A string resource, at most `maxLength` characters (bytes) long; empty when there is none.
std::string LoadString(int id, std::size_t maxLength = 127);

struct MenuItem {
  std::uint16_t command;  // 0 for a separator
  std::string_view text;  // "&" marks the mnemonic; the hint after the tab is the item's shortcut
  bool choice = false;    // one of a set of items of which one is checked (FrameWindow::CommandChecked)
};
struct MenuPopup {
  std::string_view text;
  std::vector<MenuItem> items;
};
// The menu bar of a menu resource; empty when there is none.
std::vector<MenuPopup> LoadMenu(int id);

// One key of an accelerator table: the keys as the menu hints write them ("Ctrl+N") and the
// command they send.
struct Accelerator {
  std::string_view keys;
  std::uint16_t command;
};
// The keys of an accelerator table; empty when there is none.
std::vector<Accelerator> LoadAccelerators(int id);

enum class ControlKind { Label, Edit, Text, ListBox, Button, DefaultButton };
struct DialogControl {
  int id;  // -1 for a label
  ControlKind kind;
  std::string_view text;  // as stored: a mnemonic is 0x1E, the letter, 0x1F, a half-width katakana
};
struct DialogTemplate {
  std::string_view caption;
  std::vector<DialogControl> controls;
};
std::optional<DialogTemplate> LoadDialog(int id);

// The label text with its stored mnemonic ("\x1E" letter "\x1F" katakana) turned into "&" letter.
std::string MnemonicToAmpersand(std::string_view stored);

// Bitmap 40: an 8 x 8 pattern, every pixel white (0xRRGGBB per pixel).
std::array<std::uint32_t, 64> LoadPatternBitmap();

// Icon and cursor as pictures: rows of characters, '#' dark, '+' light, '.' transparent.
struct ResourcePicture {
  int width;
  int height;
  int hotX;
  int hotY;
  std::vector<std::string_view> rows;
};
ResourcePicture LoadIcon(int id);
ResourcePicture LoadCursor(int id);

}  // namespace pelluma
