#include "web/WebHost.h"

#include <emscripten.h>

#include <cstdlib>
#include <system_error>

namespace pelluma {
namespace {

// The page's side of each host operation lives in the page's script (page.js, `Module.page`).
EM_JS(void, PageSetTimer, (int periodMs), { Module.page.setTimer(periodMs); });
EM_JS(void, PageKillTimer, (), { Module.page.killTimer(); });
EM_JS(void, PageCapture, (int on), { Module.page.capture(on != 0); });
EM_JS(void, PageTitle, (const char* title, int modified),
      { Module.page.setTitle(UTF8ToString(title), modified != 0); });
EM_JS(void, PageShowPixels, (const void* base, int stride, int x0, int y0, int x1, int y1),
      { Module.page.showPixels(base, stride, x0, y0, x1, y1); });
EM_JS(void, PageEnableCommand, (int command, int enabled), { Module.page.enableCommand(command, enabled != 0); });
EM_JS(void, PageFileWritten, (const char* path), { Module.page.fileWritten(UTF8ToString(path)); });
EM_JS(void, PageWindowEnded, (), { Module.page.windowEnded(); });
// buttons: 0 OK, 1 Yes and No, 2 Yes, No and Cancel; the answer: 0 OK, 1 Yes, 2 No, 3 Cancel
// (Esc in a box that asks).
EM_ASYNC_JS(int, PageMessageBox, (const char* text, const char* caption, int question, int buttons), {
  return await Module.page.messageBox(UTF8ToString(text), UTF8ToString(caption), question != 0, buttons);
});
// A path in the files folder (malloc'ed, the caller frees it), or 0 when cancelled.
EM_ASYNC_JS(char*, PageFileDialog, (int save, const char* initialText), {
  const path = await Module.page.fileDialog(save != 0, UTF8ToString(initialText));
  return path ? allocateUTF8(path) : 0;
});

}  // namespace

WebHost::WebHost(int clientWidth, int clientHeight) : pixels_(clientWidth, clientHeight) {
  std::error_code ignored;
  std::filesystem::create_directories(WebFilesFolder, ignored);
}

// The window goes first, while the host it stops its timer on is still whole.
WebHost::~WebHost() { window_.reset(); }

int WebHost::RunMainWindow(std::unique_ptr<FrameWindow> window, const std::function<void()>& shown) {
  window_ = std::move(window);
  window_->AttachHost(*this);
  busy_ = true;
  window_->SetupWindow();
  busy_ = false;
  if (!destroyRequested_) {
    paintPending_ = erasePending_ = true;  // the first exposure
    AfterMessage();
  }
  if (!window_) {
    AfterMessage();
    return 1;
  }
  busy_ = true;
  shown();
  busy_ = false;
  AfterMessage();
  return 0;
}

bool WebHost::Deliver(const Message& message) {
  // Handlers run to completion: nothing is delivered inside another handler or a box.
  if (busy_ || !window_) return false;
  busy_ = true;
  window_->Dispatch(message);
  busy_ = false;
  AfterMessage();
  return true;
}

void WebHost::AfterMessage() {
  if (window_ && paintPending_ && !destroyRequested_) {
    paintPending_ = false;
    const bool erase = erasePending_;
    erasePending_ = false;
    if (erase) pixels_.Fill(White);  // the window colour
    busy_ = true;
    window_->Dispatch(Message{WM_PAINT, std::uint16_t(erase), 0});
    busy_ = false;
  }
  const PixelArray::Rect dirty = pixels_.TakeDirty();
  if (!dirty.Empty())
    PageShowPixels(pixels_.Row(0), pixels_.Stride(), dirty.left, dirty.top, dirty.right, dirty.bottom);
  HandOverWrittenFiles();
  if (destroyRequested_) {
    destroyRequested_ = false;
    window_.reset();  // the window's destructor runs here
    PageKillTimer();
    PageWindowEnded();
  }
}

void WebHost::NoteUserFile(const std::string& path) {
  std::error_code error;
  seen_[path] = std::filesystem::last_write_time(path, error);
}

void WebHost::HandOverWrittenFiles() {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(WebFilesFolder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string path = entry.path().string();
    const auto written = entry.last_write_time(error);
    const auto known = seen_.find(path);
    if (known != seen_.end() && known->second == written) continue;
    seen_[path] = written;
    PageFileWritten(path.c_str());
  }
}

bool WebHost::SetTimer(int, int periodMs) {
  PageSetTimer(periodMs);
  return true;
}

void WebHost::KillTimer(int) { PageKillTimer(); }
void WebHost::SetCapture() { PageCapture(1); }
void WebHost::ReleaseCapture() { PageCapture(0); }

MessageBoxResult WebHost::MessageBox(std::string_view text, std::string_view caption, MessageBoxStyle style) {
  const bool wasBusy = busy_;
  busy_ = true;
  const int buttons = style.buttons == MessageBoxButtons::Ok ? 0 : style.buttons == MessageBoxButtons::YesNo ? 1 : 2;
  const int answer = PageMessageBox(std::string(text).c_str(), std::string(caption).c_str(),
                                    style.icon == MessageBoxIcon::Question, buttons);
  busy_ = wasBusy;
  if (style.buttons == MessageBoxButtons::Ok) return MessageBoxResult::Ok;
  if (answer == 1) return MessageBoxResult::Yes;
  return answer == 2 ? MessageBoxResult::No : MessageBoxResult::Cancel;
}

std::optional<std::string> WebHost::RunFileDialog(FileDialogKind kind, std::string_view initialText) {
  const bool wasBusy = busy_;
  busy_ = true;
  // Every kind but Open names a file to write (Save As, Export Image, Export Film).
  char* chosen = PageFileDialog(kind != FileDialogKind::Open, std::string(initialText).c_str());
  busy_ = wasBusy;
  if (!chosen) return std::nullopt;
  std::string path = chosen;
  std::free(chosen);
  if (kind == FileDialogKind::Open) NoteUserFile(path);
  return path;
}

void WebHost::InvalidateClient(bool erase) {
  paintPending_ = true;
  erasePending_ = erasePending_ || erase;
}

void WebHost::SetTitle(std::string_view title, bool modified) { PageTitle(std::string(title).c_str(), modified); }

void WebHost::EnableCommand(std::uint16_t command, bool enabled) { PageEnableCommand(command, enabled); }

}  // namespace pelluma
