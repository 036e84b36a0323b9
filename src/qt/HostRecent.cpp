// The File menu's recent pictures, filled in each time it opens: a picture whose file is gone
// is greyed out, and the list can be cleared.
#include <QFileInfo>

#include "qt/QtHost.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

void QtHost::FillRecentMenu() {
  recentMenu_->clear();
  const std::vector<std::string> paths = window_ ? window_->RecentPicturePaths() : std::vector<std::string>{};
  int number = 0;
  for (const std::string& path : paths) {
    const QString file = QString::fromStdString(path);
    QString name = QFileInfo(file).fileName();
    name.replace('&', "&&");
    QAction* action = recentMenu_->addAction(QString("&%1 %2").arg(++number).arg(name));
    action->setToolTip(file);
    action->setStatusTip(file);
    // Greyed while the file is gone, or while Open would not be taken (a replay runs).
    action->setEnabled(QFileInfo(file).isFile() && TakesNow(CommandMessage(CM_FILEOPEN)));
    QObject::connect(action, &QAction::triggered,
                     [this, path] { CallAsCommand(CM_FILEOPEN, [&path](FrameWindow& w) { w.OpenPath(path); }); });
  }
  if (paths.empty()) recentMenu_->addAction(FromUtf8(Text(TextId::MenuNoRecent)))->setEnabled(false);
  recentMenu_->setToolTipsVisible(true);
  recentMenu_->addSeparator();
  QAction* clear = recentMenu_->addAction(FromUtf8(Text(TextId::MenuClearRecent)));
  clear->setEnabled(!paths.empty());
  // The list is not the picture: it can be cleared whatever runs, only not inside a handler.
  QObject::connect(clear, &QAction::triggered, [this] {
    if (!busy_ && window_) window_->ClearRecentPictures();
  });
}

}  // namespace pelluma
