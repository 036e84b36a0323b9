/*
 * Picks the language of Qt's and the system's messages once, at construction.
 */
#include "qt/SessionTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <clocale>

namespace pelluma {

SessionTranslations::SessionTranslations(Language language) {
  if (language != Language::Japanese) {
    std::setlocale(LC_MESSAGES, "C");
    return;
  }
  // The && installs the translator only after its file has loaded, and the destructor removes it
  // only if both worked.
  installed_ =
      translator_.load(QLocale(QLocale::Japanese), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(&translator_);
}

SessionTranslations::~SessionTranslations() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace pelluma
