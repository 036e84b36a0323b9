// pelluma: the desktop program. The command line is read before Qt starts, so that --help,
// --version and a usage error need no display.
#include <QApplication>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/PaintApplication.h"
#include "files/ProcessSetup.h"
#include "qt/DisplayCheck.h"
#include "qt/QtHost.h"
#include "qt/SessionSignals.h"
#include "qt/SessionTranslations.h"
#include "qt/SignalSessionEnd.h"
#include "resources/Language.h"
#include "version/ProgramVersion.h"

namespace {

// What the command line asked for. error is filled only with UsageError, while picture can be set
// beside another action: for "a.qfo --help" it is already stored when Help is returned, and main
// reads it only for Run.
struct ProgramArguments {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  std::optional<std::string> picture;  // to be opened at start-up, as the File menu's Open would
  std::string error;
};

// Reads from left to right and returns at the first argument that settles the action, so "--help
// --bogus" gives Help but "--bogus --help" a usage error. With no arguments the defaults stand:
// Run and no picture.
ProgramArguments ParseArguments(int argc, char** argv) {
  ProgramArguments parsed;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" and an empty argument count as pictures. After "--" nothing is an option any
    // more, so "-- -a.qfo" opens "-a.qfo" and a second "--" would itself be the picture.
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--") {
      optionsEnded = true;
    } else if (option && (arg == "--help" || arg == "-h")) {
      parsed.action = ProgramArguments::Action::Help;
      return parsed;
    } else if (option && (arg == "--version" || arg == "-V")) {
      parsed.action = ProgramArguments::Action::Version;
      return parsed;
    } else if (option) {
      parsed.action = ProgramArguments::Action::UsageError;
      parsed.error = "unknown option '" + std::string(arg) + "'";
      return parsed;
    } else if (parsed.picture) {
      parsed.action = ProgramArguments::Action::UsageError;
      parsed.error = "only one picture can be opened";
      return parsed;
    } else {
      parsed.picture = std::string(arg);
    }
  }
  return parsed;
}

void PrintUsage(std::ostream& out) {
  out << "usage: pelluma [OPTION] [PICTURE]\n"
         "A watercolour paint box; opens PICTURE (a .qfo picture) at start-up.\n"
         "F5 (View > Play Painting) paints the picture again as it was painted.\n"
         "\n"
         "  -h, --help     show this text and exit\n"
         "  -V, --version  show the version and exit\n"
         "  --             end of options: the next argument is the picture\n";
}

}  // namespace

int main(int argc, char** argv) {
  pelluma::PrepareFileWriting();
  const ProgramArguments arguments = ParseArguments(argc, argv);
  switch (arguments.action) {
    case ProgramArguments::Action::Help:
      PrintUsage(std::cout);
      return 0;
    case ProgramArguments::Action::Version:
      std::cout << pelluma::ProgramNameAndVersion << "\n";
      return 0;
    case ProgramArguments::Action::UsageError:
      std::cerr << "pelluma: " << arguments.error << "\n";
      PrintUsage(std::cerr);
      return 2;
    case ProgramArguments::Action::Run:
      break;
  }

  // Has to come before QApplication, whose constructor ends the process when no platform plugin
  // can start. Status 1 keeps this case apart from the 2 of a usage error.
  if (const std::optional<std::string> missing = pelluma::MissingDisplay(pelluma::ProcessEnvironment)) {
    std::cerr << "pelluma: " << *missing << "\n";
    return 1;
  }
  // Qt sees only the program name: every argument has been read above.
  static int qtArgc = 1;
  // Lives only while QApplication is being constructed; the reset() right after destroys it.
  std::optional<pelluma::QtStartFailureExits> startFailureExits(std::in_place);
  QApplication qt(qtArgc, argv);
  startFailureExits.reset();
  // The window's class (WM_CLASS, the Wayland app id) names the desktop entry.
  QApplication::setApplicationName(PELLUMA_APP_ID);
  QApplication::setApplicationVersion(pelluma::ProgramVersion);
  QGuiApplication::setDesktopFileName(PELLUMA_APP_ID);
  // The texts follow the session's language, Qt's own (Yes and No) too.
  const pelluma::Language language = pelluma::LanguageFromEnvironment();
  // Text() looks the language up on each call, so it is set before anything that may ask for texts
  // is built.
  pelluma::SetLanguage(language);
  const pelluma::SessionTranslations translations(language);
  pelluma::PaintApplication application(arguments.picture);
  // The host is created with this size, so the application has to exist before its host.
  const pelluma::ClientSize client = application.MainClientSize();
  pelluma::QtHost host(client.width, client.height);
  // Declared after host and so destroyed before it, because the lambda holds host by reference.
  const pelluma::SessionSignals sessionSignals([&host] { pelluma::EndSessionOnSignal(host); });
  return application.Run(host);
}
