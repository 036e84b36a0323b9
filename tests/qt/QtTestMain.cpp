// GoogleTest main for the Qt host's tests: one QApplication for the whole run, on the offscreen
// platform, with a scratch runtime folder and without the offscreen platform's one known warning.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "resources/Language.h"

namespace {

// The offscreen platform cannot fix a window's size and says so for every fixed-size frame and
// message box; a desktop platform does fix it. Every other message goes on as Qt would print it.
QtMessageHandler qtDefaultHandler = nullptr;

void DropOffscreenSizeHintWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  qtDefaultHandler(type, context, message);
}

// Qt's start-up wants the per-user runtime folder (XDG_RUNTIME_DIR), which a build machine or a
// container often lacks; a private one (mkdtemp makes it 0700, as Qt requires) for this run and
// the programs it starts, removed at the end.
std::filesystem::path MakeRuntimeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelluma-qt-runtime-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::filesystem::path runtimeFolder = MakeRuntimeFolder();
  qtDefaultHandler = qInstallMessageHandler(DropOffscreenSizeHintWarning);
  int status = 0;
  {
    QApplication app(argc, argv);
    // The tests pin the texts of a Japanese session, the program's original ones.
    pelluma::SetLanguage(pelluma::Language::Japanese);
    ::testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  if (!runtimeFolder.empty()) std::filesystem::remove_all(runtimeFolder, ignored);
  return status;
}
