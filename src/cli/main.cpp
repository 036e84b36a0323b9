// pelluma-cli: the headless tool. Subcommands: run-script, render, info, timelapse.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/InfoCommand.h"
#include "cli/RenderCommand.h"
#include "cli/RunScriptCommand.h"
#include "cli/TimelapseCommand.h"

namespace {

int Usage() {
  std::cerr << "usage: pelluma-cli run-script SCRIPT\n"
               "       pelluma-cli render PICTURE.qfo OUT.png|OUT.ppm [--full] [--strokes N]\n"
               "       pelluma-cli info PICTURE.qfo\n"
               "       pelluma-cli timelapse PICTURE.qfo OUT.webp|OUT [--seconds S] [--fps F] [--scale K] [--hold H]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "run-script") return pelluma::RunScriptCommand(args, std::cout, std::cerr);
  if (command == "render") return pelluma::RunRenderCommand(args, std::cout, std::cerr);
  if (command == "info") return pelluma::RunInfoCommand(args, std::cout, std::cerr);
  if (command == "timelapse") return pelluma::RunTimelapseCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO));
  return Usage();
}
