#include "resources/Language.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace pelluma {
namespace {

std::atomic<Language> current{Language::English};

// The language part of a locale name ("ja_JP.UTF-8" → "ja").
std::string_view LanguagePart(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

bool IsPlainLocale(std::string_view locale) {
  const std::string_view language = LanguagePart(locale);
  return language == "C" || language == "POSIX";
}

}  // namespace

Language LanguageFromEnvironment(const LocaleVariableReader& get) {
  const auto read = [&get](const char* name) -> std::string_view {
    const char* value = get ? get(name) : std::getenv(name);
    return value ? value : "";
  };
  // The messages' locale: the first of these that is set and not empty.
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = read(name); !locale.empty()) break;
  // As with gettext, the C locale speaks English whatever LANGUAGE lists; otherwise LANGUAGE's
  // first entry that names a language the program has decides.
  if (locale.empty() || IsPlainLocale(locale)) return Language::English;
  std::string_view list = read("LANGUAGE");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (const auto named = LanguageNamed(LanguagePart(list.substr(0, colon)))) return *named;
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return LanguagePart(locale) == "ja" ? Language::Japanese : Language::English;
}

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "en") return Language::English;
  if (name == "ja") return Language::Japanese;
  return std::nullopt;
}

Language CurrentLanguage() { return current.load(); }
void SetLanguage(Language language) { current.store(language); }

}  // namespace pelluma
