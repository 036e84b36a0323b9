// GoogleTest main for the Qt host's tests: one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include "resources/Language.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The tests pin the texts of a Japanese session, the program's original ones.
  pelluma::SetLanguage(pelluma::Language::Japanese);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
