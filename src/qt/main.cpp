// pelluma: the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/PaintApplication.h"
#include "app/ScribbleWindow.h"
#include "files/ProcessSetup.h"
#include "qt/QtHost.h"

int main(int argc, char** argv) {
  pelluma::PrepareFileWriting();
  QApplication qt(argc, argv);
  // Qt's own parts of the dialogs (column headers, Yes and No) in Japanese like the program.
  QTranslator translator;
  if (translator.load(QLocale(QLocale::Japanese), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&translator);
  pelluma::PaintApplication application;
  QApplication::setApplicationName(QString::fromStdString(application.Name()));
  pelluma::QtHost host(pelluma::ClientWidth, pelluma::ClientHeight);
  return application.Run(host);
}
