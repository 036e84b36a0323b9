// The web page's program: the application and its window on the web host, and the entry points
// the page's script calls (messages, what the page asks of the window, the session's end).
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/PaintApplication.h"
#include "document/PictureFile.h"
#include "painting/DiscTable.h"
#include "painting/TiledReplay.h"
#include "palette/StripLayout.h"
#include "resources/Resources.h"
#include "web/WebHost.h"

namespace {

using namespace pelluma;

std::unique_ptr<WebHost> host;
std::unique_ptr<PaintApplication> application;

// The window as the framework shows it to every host, or nothing once it has ended.
FrameWindow* Window() { return host ? host->Window() : nullptr; }

// The recent pictures, the display's zoom and the help are the desktop's: the browser has its
// own history, zoom and pages.
bool IsDesktopOnly(std::uint16_t command) {
  return command == CM_RECENTPICTURES || command == CM_ZOOMACTUAL || command == CM_ZOOMIN || command == CM_ZOOMOUT ||
         command == CM_ZOOMFIT || command == CM_HELPGUIDE || command == CM_HELPABOUT;
}
}  // namespace

extern "C" {

// Makes the window; `picture`, when not empty, is opened at start as Open would. Returns false
// when the window ended in its own set-up.
EMSCRIPTEN_KEEPALIVE int pelluma_start(const char* picture) {
  std::optional<std::string> path;
  if (picture && *picture) path = picture;
  application = std::make_unique<PaintApplication>(path);
  const ClientSize client = application->MainClientSize();
  host = std::make_unique<WebHost>(client.width, client.height);
  if (path) host->NoteUserFile(*path);
  return application->Run(*host) == 0;
}

EMSCRIPTEN_KEEPALIVE int pelluma_mouse(int id, int x, int y, int keys) {
  return host && host->Deliver(MouseMessage(std::uint16_t(id), x, y, std::uint16_t(keys)));
}
EMSCRIPTEN_KEEPALIVE int pelluma_timer() { return host && host->Deliver(TimerMessage(PaletteTimerId)); }
EMSCRIPTEN_KEEPALIVE int pelluma_command(int command) {
  return host && host->Deliver(CommandMessage(std::uint16_t(command)));
}

// A picture the user handed the page (dropped on it): opened as Open opens its chosen file.
EMSCRIPTEN_KEEPALIVE void pelluma_open(const char* path) {
  if (!host) return;
  host->NoteUserFile(path);
  host->Handle([&](FrameWindow& w) { w.OpenPath(path); });
}

// The tab is going away: nothing is asked, unsaved work stays in the journal, the palette is written.
EMSCRIPTEN_KEEPALIVE void pelluma_end_session() {
  if (host) host->Handle([](FrameWindow& w) { w.EndSession(); });
}

// Whether the window's Play Painting (the page's ▶ Play sends its command) is still going on.
EMSCRIPTEN_KEEPALIVE int pelluma_playing() { return Window() && Window()->Playing(); }

// The benchmark: the picture file replayed `times` times on a fresh white client as the window
// replays (on its one thread); the milliseconds of the fastest replay, or -1 for a refused file.
EMSCRIPTEN_KEEPALIVE double pelluma_bench_replay(const char* path, int times) {
  const PictureReadResult read = ReadPicture(path);
  if (!read.Ok()) return -1;
  PixelArray pixels(ClientWidth, ClientHeight);
  const DiscTable discs;
  double best = 1e30;
  for (int i = 0; i < times; ++i) {
    pixels.Fill(White);
    const auto start = std::chrono::steady_clock::now();
    ReplayInTiles(pixels, discs, std::int16_t(WindowStripTop), **read);
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The menu bar and its keys as JSON for the page:
// {"menus":[{"text":…,"items":[{"command":…,"text":…}]}],"keys":[{"keys":"Ctrl+N","command":101}]}.
EMSCRIPTEN_KEEPALIVE const char* pelluma_menu() {
  static std::string json;
  const auto quoted = [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      if (c == '\t') {
        out += "\\t";
        continue;
      }
      out += c;
    }
    return out + '"';
  };
  json = "{\"menus\":[";
  bool firstMenu = true;
  for (const MenuPopup& popup : LoadMenu(FileMenu)) {
    std::vector<MenuItem> items;
    for (const MenuItem& item : popup.items)
      if (!IsDesktopOnly(item.command) && !(item.command == 0 && (items.empty() || items.back().command == 0)))
        items.push_back(item);
    while (!items.empty() && items.back().command == 0) items.pop_back();
    if (items.empty()) continue;
    json += std::string(firstMenu ? "" : ",") + "{\"text\":" + quoted(popup.text) + ",\"items\":[";
    firstMenu = false;
    for (std::size_t i = 0; i < items.size(); ++i)
      json += std::string(i ? "," : "") + "{\"command\":" + std::to_string(items[i].command) +
              ",\"text\":" + quoted(items[i].text) + ",\"choice\":" + (items[i].choice ? "true" : "false") + "}";
    json += "]}";
  }
  json += "],\"keys\":[";
  bool firstKey = true;
  for (const Accelerator& key : LoadAccelerators(AcceleratorTable)) {
    if (IsDesktopOnly(key.command)) continue;
    json += std::string(firstKey ? "" : ",") + "{\"keys\":" + quoted(key.keys) +
            ",\"command\":" + std::to_string(key.command) + "}";
    firstKey = false;
  }
  json += "]}";
  return json.c_str();
}

// The palette as it is now written to its file (the page stores it and offers it for download);
// the file's path, or nothing when it cannot be written.
EMSCRIPTEN_KEEPALIVE const char* pelluma_store_palette() {
  static std::string path;
  FrameWindow* window = Window();
  if (!window || !window->WritePaletteNow()) return "";
  path = window->PaletteFile();
  return path.c_str();
}

// Whether the menu item of `command` shows its check mark.
EMSCRIPTEN_KEEPALIVE int pelluma_command_checked(int command) {
  return Window() && Window()->CommandChecked(std::uint16_t(command));
}

// Whether the picture has changes not saved.
EMSCRIPTEN_KEEPALIVE int pelluma_modified() { return Window() && Window()->HasUnsavedChanges(); }

// The file the window reads its palette from as it starts.
EMSCRIPTEN_KEEPALIVE const char* pelluma_palette_path() {
  static std::string path;
  path = Window() ? Window()->PaletteFile() : std::string();
  return path.c_str();
}

}  // extern "C"
