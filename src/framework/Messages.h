// The messages a window handles and the menus' command numbers. The menu resource
// (resources/Resources.cpp) gives its items the same numbers; MessageMapTest pins which number
// reaches which handler.
#pragma once
#include <cstdint>

namespace pelluma {

enum MessageId : std::uint16_t {
  WM_DESTROY = 0x0002,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_KEYDOWN = 0x0100,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
};

// Key-state bits of a mouse message's wParam.
inline constexpr std::uint16_t MK_LBUTTON = 0x0001;
inline constexpr std::uint16_t MK_RBUTTON = 0x0002;

// Menu commands of the File menu, the window's own.
inline constexpr std::uint16_t CM_FILENEW = 101;
inline constexpr std::uint16_t CM_FILEOPEN = 102;
inline constexpr std::uint16_t CM_FILESAVE = 103;
inline constexpr std::uint16_t CM_FILESAVEAS = 104;
inline constexpr std::uint16_t CM_FILEEXPORT = 105;
inline constexpr std::uint16_t CM_FILEEXPORTFILM = 106;
inline constexpr std::uint16_t CM_EXIT = 112;
// And of the Edit menu.
inline constexpr std::uint16_t CM_EDITUNDO = 121;
inline constexpr std::uint16_t CM_EDITREDO = 122;
// The place of the File menu's list of recent pictures, which the host fills in.
inline constexpr std::uint16_t CM_RECENTPICTURES = 107;

// The View and Help menus: the host's own commands, never sent to the window.
inline constexpr std::uint16_t CM_ZOOMACTUAL = 301;
inline constexpr std::uint16_t CM_ZOOMIN = 302;
inline constexpr std::uint16_t CM_ZOOMOUT = 303;
inline constexpr std::uint16_t CM_ZOOMFIT = 304;
inline constexpr std::uint16_t CM_HELPGUIDE = 401;
inline constexpr std::uint16_t CM_HELPABOUT = 402;

// Menu commands of the View menu's playback: play the painting, and the time it takes.
inline constexpr std::uint16_t CM_VIEWPLAY = 310;
inline constexpr std::uint16_t CM_PLAYPACE5 = 311;
inline constexpr std::uint16_t CM_PLAYPACE10 = 312;
inline constexpr std::uint16_t CM_PLAYPACE30 = 313;

inline constexpr int PaletteTimerId = 1;

struct Message {
  std::uint16_t id = 0;
  std::uint16_t wParam = 0;  // mouse key state, timer id or command number
  std::int32_t lParam = 0;   // mouse position: x in the low word, y in the high word

  std::int16_t X() const { return std::int16_t(std::uint32_t(lParam) & 0xFFFF); }
  std::int16_t Y() const { return std::int16_t(std::uint32_t(lParam) >> 16); }
};

inline Message MouseMessage(std::uint16_t id, int x, int y, std::uint16_t keys) {
  const std::uint32_t packed = (std::uint32_t(std::uint16_t(std::int16_t(y))) << 16) | std::uint16_t(std::int16_t(x));
  return Message{id, keys, std::int32_t(packed)};
}
inline Message TimerMessage(int timerId) { return Message{WM_TIMER, std::uint16_t(timerId), 0}; }
inline Message CommandMessage(std::uint16_t command) { return Message{WM_COMMAND, command, 0}; }

}  // namespace pelluma
