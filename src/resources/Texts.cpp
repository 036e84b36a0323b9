/*
 * Looks texts up by key and fills in their arguments. The enum and the table expand the same
 * TextTable.inc, so a TextId's number is its entry's index.
 */
#include "resources/Texts.h"

namespace pelluma {

const std::initializer_list<TextEntry>& AllTexts() {
  static const std::initializer_list<TextEntry> table = {
#define PELLUMA_TEXT(key, english, japanese) {#key, english, japanese},
#include "resources/TextTable.inc"
#undef PELLUMA_TEXT
  };
  return table;
}

std::string_view Text(TextId id, Language language) {
  const TextEntry& entry = AllTexts().begin()[static_cast<int>(id)];
  return language == Language::Japanese ? entry.japanese : entry.english;
}

std::string Text(TextId id, std::initializer_list<std::string_view> arguments) {
  const std::string_view text = Text(id);
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "%1" gives index 0. The 0 of "%0" wraps round to a huge index, so it stays as written, like
    // a % with no matching argument.
    const std::size_t n = i + 1 < text.size() ? std::size_t(text[i + 1] - '1') : arguments.size();
    if (text[i] == '%' && n < arguments.size()) {
      filled += arguments.begin()[n];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

}  // namespace pelluma
