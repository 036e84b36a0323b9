// The check for a display before Qt starts: refused only where Qt's X11 platform would abort.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "qt/DisplayCheck.h"

namespace pelluma::test {
namespace {

// Runs the display check against made-up environments, one test per row, without reading the real
// one. A row's map stands in for the environment through a lookup function handed to
// MissingDisplay, which returns a message when the start must be refused and nothing otherwise.
// The row's name becomes the test's name, so it must be unique and made of letters, digits or
// underscores.
struct DisplayCase {
  const char* name;
  std::map<std::string, std::string> environment;
  bool refused;
};

class DisplayCheckTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheckTest, RefusesOnlyWithoutAPossibleDisplay) {
  const DisplayCase& c = GetParam();
  // A variable absent from the map gives nullopt, while one set to an empty text is passed on as
  // such; the check has to treat both as no display.
  const auto missing = MissingDisplay([&c](const char* name) -> std::optional<std::string> {
    const auto found = c.environment.find(name);
    if (found == c.environment.end()) return std::nullopt;
    return found->second;
  });
  EXPECT_EQ(missing.has_value(), c.refused);
  if (missing) {
    EXPECT_NE(missing->find("no display"), std::string::npos) << *missing;
  }
}

// With the platform unset or empty, either display variable is enough. When xcb comes first, even
// with options after a colon or another platform after a semicolon, only DISPLAY counts, so
// WAYLAND_DISPLAY does not help. Platforms such as offscreen or wayland pass without either.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheckTest,
    ::testing::Values(DisplayCase{"NothingSet", {}, true},
                      DisplayCase{"EmptyDisplays", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
                      DisplayCase{"X11Display", {{"DISPLAY", ":0"}}, false},
                      DisplayCase{"WaylandDisplay", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
                      DisplayCase{"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}}, true},
                      DisplayCase{"XcbWithOptions", {{"QT_QPA_PLATFORM", "xcb:nograb"}}, true},
                      DisplayCase{"XcbFirstOfTwo", {{"QT_QPA_PLATFORM", "xcb;wayland"}}, true},
                      DisplayCase{"XcbOnlyWayland", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "w"}}, true},
                      DisplayCase{"XcbWithDisplay", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, false},
                      DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
                      DisplayCase{"WaylandLeftToQt", {{"QT_QPA_PLATFORM", "wayland"}}, false},
                      DisplayCase{"EmptyPlatformIsDefault", {{"QT_QPA_PLATFORM", ""}}, true}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelluma::test
