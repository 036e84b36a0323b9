// Qt's own texts (the buttons of the boxes) in the session's language: Qt's Japanese
// translation in a Japanese session, Qt's built-in English in every other.
#pragma once
#include <QTranslator>

#include "resources/Language.h"

namespace pelluma {

class SessionTranslations {
 public:
  // Installs Qt's translation for `language` while this lives; also makes the system's reasons
  // for a failed file operation English in an English session, like the texts round them.
  explicit SessionTranslations(Language language);
  ~SessionTranslations();
  bool Loaded() const { return installed_; }

  SessionTranslations(const SessionTranslations&) = delete;
  SessionTranslations& operator=(const SessionTranslations&) = delete;

 private:
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace pelluma
