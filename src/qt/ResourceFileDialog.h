// The open and save dialogs, built from dialog resources 32512 and 32513: a file name edit, the
// directory text, the file list and the directory list, "了解" and "取消".
#pragma once
#include <QDialog>
#include <QDir>
#include <QString>
#include <optional>
#include <string>

#include "framework/WindowHost.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace pelluma {

class ResourceFileDialog : public QDialog {
 public:
  // Starts from `initialText`: a text with wildcards is the file list's filter, the extension of
  // a plain text the default extension.
  ResourceFileDialog(QWidget* owner, FileDialogKind kind, const QString& initialText);

  // The chosen file's absolute path, once accepted.
  QString ChosenPath() const { return chosen_; }
  QLineEdit* FileNameEdit() const { return fileName_; }
  QDir Directory() const { return directory_; }

  void accept() override;

 private:
  void Refresh();
  void EnterDirectory(const QString& name);

  QDir directory_;
  QString filter_ = QStringLiteral("*");
  QString defaultExtension_;
  QString chosen_;
  QLineEdit* fileName_ = nullptr;
  QLabel* directoryText_ = nullptr;
  QListWidget* files_ = nullptr;
  QListWidget* directories_ = nullptr;
  QLabel* hint_ = nullptr;  // why a name was not taken
};

}  // namespace pelluma
