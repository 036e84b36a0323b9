// The language of the program's texts: Japanese in a Japanese session, English in every other
// (C and POSIX too), chosen from the environment as gettext reads it, once at start-up.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

namespace pelluma {

enum class Language { English, Japanese };

// The session's language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG. `get` reads one variable
// (nullptr when unset); by default the process environment.
using LocaleVariableReader = std::function<const char*(const char*)>;
Language LanguageFromEnvironment(const LocaleVariableReader& get = {});

// "en" or "ja", as a command line names them; nothing for another word.
std::optional<Language> LanguageNamed(std::string_view name);

// The language every text is given in; English until a host sets it.
Language CurrentLanguage();
void SetLanguage(Language language);

}  // namespace pelluma
