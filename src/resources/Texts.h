// The program's texts in the session's language, by key (the keys and both languages' texts
// are in TextTable.inc, one line per text).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "resources/Language.h"

namespace pelluma {

enum class TextId {
#define PELLUMA_TEXT(key, english, japanese) key,
#include "resources/TextTable.inc"
#undef PELLUMA_TEXT
};

struct TextEntry {
  std::string_view key;
  std::string_view english;
  std::string_view japanese;
};

// Every entry of the table, in its order (for the tests).
const std::initializer_list<TextEntry>& AllTexts();

std::string_view Text(TextId id, Language language);
inline std::string_view Text(TextId id) { return Text(id, CurrentLanguage()); }
// The text with "%1", "%2" … replaced by the arguments in order.
std::string Text(TextId id, std::initializer_list<std::string_view> arguments);

}  // namespace pelluma
