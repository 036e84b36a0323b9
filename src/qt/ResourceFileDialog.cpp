#include "qt/ResourceFileDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "files/FileNames.h"
#include "resources/Resources.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
bool HasWildcards(const QString& text) { return text.contains('*') || text.contains('?'); }

}  // namespace

ResourceFileDialog::ResourceFileDialog(QWidget* owner, FileDialogKind kind, const QString& initialText)
    : QDialog(owner), directory_(QDir::current()) {
  const auto resource = LoadDialog(static_cast<int>(kind));
  setWindowTitle(resource ? FromUtf8(resource->caption) : QString());
  setModal(true);
  // The classic arrangement: the name and the file list on the left, the directory text and
  // the directory list on the right; each label above the control that follows it.
  auto* grid = new QGridLayout(this);
  auto place = [grid](int id, QLabel* label, QWidget* widget) {
    const int column = (id == 101 || id == 103) ? 1 : 0;
    const int row = (id == 102 || id == 103) ? 2 : 0;
    if (label) grid->addWidget(label, row, column);
    grid->addWidget(widget, row + 1, column);
  };
  QLabel* pendingLabel = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  for (const DialogControl& control : resource ? resource->controls : std::vector<DialogControl>{}) {
    const QString text = QString::fromStdString(MnemonicToAmpersand(control.text));
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::Label:
        pendingLabel = new QLabel(text, this);
        continue;
      case ControlKind::Edit:
        widget = fileName_ = new QLineEdit(this);
        break;
      case ControlKind::Text:
        widget = directoryText_ = new QLabel(this);
        break;
      case ControlKind::ListBox:
        widget = new QListWidget(this);
        (control.id == 102 ? files_ : directories_) = static_cast<QListWidget*>(widget);
        widget->setMinimumSize(220, 180);
        break;
      case ControlKind::Button:
      case ControlKind::DefaultButton:
        (control.id == 1 ? ok : cancel) = new QPushButton(text, this);
        (control.id == 1 ? ok : cancel)->setObjectName(QString::number(control.id));
        continue;
    }
    widget->setObjectName(QString::number(control.id));
    if (pendingLabel) pendingLabel->setBuddy(widget);
    place(control.id, pendingLabel, widget);
    pendingLabel = nullptr;
  }
  // Where a name the save cannot take is told.
  hint_ = new QLabel(this);
  hint_->setObjectName("hint");
  hint_->hide();
  grid->addWidget(hint_, 4, 0, 1, 2);
  const int row = 5;
  auto* buttons = new QDialogButtonBox(this);
  if (ok) {
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
  }
  if (cancel) buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  grid->addWidget(buttons, row, 0, 1, 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // A text with a folder (the picture's own path, or the choice the dialog comes back with)
  // starts there and shows only its name.
  const QFileInfo start(initialText);
  QString nameText = initialText;
  if (initialText.contains('/')) {
    if (QDir folder(start.absolutePath()); folder.exists()) directory_ = folder;
    nameText = start.fileName();
  }
  if (HasWildcards(nameText)) {
    filter_ = nameText;
  } else if (const QString extension = QString::fromStdString(DefaultExtensionOf(nameText.toStdString()));
             !extension.isEmpty()) {
    defaultExtension_ = extension;
    filter_ = "*" + defaultExtension_;
  }
  if (fileName_) {
    // Selected, so that a typed name replaces the start text instead of joining it.
    fileName_->setText(nameText);
    fileName_->selectAll();
    fileName_->setFocus();
    connect(fileName_, &QLineEdit::textEdited, hint_, &QWidget::hide);
  }
  if (files_) {
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { fileName_->setText(item->text()); });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      fileName_->setText(item->text());
      accept();
    });
  }
  if (directories_)
    connect(directories_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { EnterDirectory(item->text()); });
  Refresh();
}

void ResourceFileDialog::Refresh() {
  if (directoryText_) directoryText_->setText(directory_.absolutePath());
  if (files_) {
    files_->clear();
    files_->addItems(directory_.entryList({filter_}, QDir::Files, QDir::Name));
  }
  if (directories_) {
    directories_->clear();
    directories_->addItems(directory_.entryList(QDir::Dirs | QDir::NoDot, QDir::Name));
  }
}

void ResourceFileDialog::EnterDirectory(const QString& name) {
  QDir next = directory_;
  if (!next.cd(name)) return;
  directory_ = next;
  Refresh();
}

void ResourceFileDialog::accept() {
  const QString text = fileName_ ? fileName_->text().trimmed() : QString();
  if (text.isEmpty() && !defaultExtension_.isEmpty()) {
    hint_->setText(FromUtf8(Text(TextId::DialogNameHint)));
    hint_->show();
    return;
  }
  if (text.isEmpty()) return;
  if (HasWildcards(text)) {  // a new filter for the list
    filter_ = text;
    Refresh();
    return;
  }
  const QFileInfo info(directory_, text);
  if (info.isDir()) {
    EnterDirectory(text);
    fileName_->clear();
    return;
  }
  chosen_ = info.absoluteFilePath();
  // A name ending in "/" names a folder to be made (a film's frames): it takes no extension.
  if (text.endsWith('/')) {
    chosen_ = QDir::cleanPath(chosen_) + '/';
  } else if (!defaultExtension_.isEmpty()) {
    // The default extension is added to a name without it; the extension alone is no name.
    const auto name = SaveNameFor(info.fileName().toStdString(), defaultExtension_.toStdString());
    if (!name) {
      hint_->setText(FromUtf8(Text(TextId::DialogNameHintBefore)).arg(defaultExtension_));
      hint_->show();
      fileName_->setFocus();
      fileName_->selectAll();
      return;
    }
    chosen_ = info.absolutePath() + "/" + QString::fromStdString(*name);
  }
  QDialog::accept();
}

}  // namespace pelluma
