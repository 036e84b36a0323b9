// The session's language from the environment, as gettext reads it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "resources/Language.h"

namespace pelluma::test {
namespace {

TEST(Language, FollowsTheMessagesLocaleAndLanguageAsGettextDoes) {
  using Env = std::map<std::string, std::string>;
  const struct {
    Env env;
    Language expected;
  } cases[] = {
      {{}, Language::English},
      {{{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
      {{{"LANG", "ja"}}, Language::Japanese},
      {{{"LANG", "de_DE.UTF-8"}}, Language::English},
      {{{"LANG", "C.UTF-8"}}, Language::English},
      {{{"LANG", "POSIX"}}, Language::English},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::English},
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, Language::Japanese},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, Language::English},
      {{{"LC_ALL", "ja_JP.eucJP"}, {"LANG", "C"}}, Language::Japanese},
      {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, Language::Japanese},  // an empty one counts as unset
      // LANGUAGE's first known entry wins, but never over the C locale.
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, Language::Japanese},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "de:en_GB:ja"}}, Language::English},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:de"}}, Language::English},
      {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, Language::English},
      {{{"LANGUAGE", "ja"}}, Language::English},
  };
  for (const auto& c : cases) {
    const Language got = LanguageFromEnvironment([&c](const char* name) -> const char* {
      const auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    });
    std::string described;
    for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
    EXPECT_EQ(got, c.expected) << described;
  }
}

TEST(Language, IsNamedEnOrJa) {
  EXPECT_EQ(LanguageNamed("en"), Language::English);
  EXPECT_EQ(LanguageNamed("ja"), Language::Japanese);
  EXPECT_EQ(LanguageNamed("de"), std::nullopt);
  EXPECT_EQ(LanguageNamed(""), std::nullopt);
}

}  // namespace
}  // namespace pelluma::test
