// The Help menu: the guide to painting, a window of its own beside the paint box with the
// pictures scripts/screenshots.sh takes, and the About box.
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "qt/QtHost.h"
#include "resources/Texts.h"
#include "version/ProgramVersion.h"

namespace pelluma {
namespace {

QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A section: its text (a title line, then the paragraph) and the picture after it, if any, as
// an English and a Japanese session show it.
struct GuideSection {
  TextId text;
  const char* englishPicture;
  const char* japanesePicture;
};
constexpr GuideSection GuideSections[] = {
    {TextId::GuideMixing, "guide-mixing.png", "guide-mixing.png"},
    {TextId::GuideWatery, nullptr, nullptr},
    {TextId::GuideSizes, nullptr, nullptr},
    {TextId::GuideJoined, "guide-strokes.png", "guide-strokes.png"},
    {TextId::GuideRightButton, nullptr, nullptr},
    {TextId::GuideUndo, nullptr, nullptr},
    {TextId::GuideFiles, "en-file-menu.png", "file-menu.png"},
    {TextId::GuideRecovery, "en-recovery.png", "recovery-box.png"},
};

QString GuideHtml() {
  QString html = "<p>" + FromUtf8(Text(TextId::GuideIntro)).toHtmlEscaped() + "</p>";
  for (const GuideSection& section : GuideSections) {
    const QString text = FromUtf8(Text(section.text));
    const qsizetype end = text.indexOf('\n');
    html += "<h3>" + text.left(end).toHtmlEscaped() + "</h3><p>" + text.mid(end + 1).toHtmlEscaped() + "</p>";
    const char* picture = CurrentLanguage() == Language::Japanese ? section.japanesePicture : section.englishPicture;
    if (picture) html += QString("<p><img src=\":/guide/%1\" width=\"480\"></p>").arg(picture);
  }
  return html;
}

}  // namespace

void QtHost::ShowGuide() {
  if (!guide_) {
    guide_ = new QWidget(frame_, Qt::Window);
    guide_->setObjectName("guide");
    guide_->setWindowTitle(FromUtf8(Text(TextId::GuideCaption)));
    auto* browser = new QTextBrowser(guide_);
    browser->setHtml(GuideHtml());
    auto* layout = new QVBoxLayout(guide_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    guide_->resize(560, 640);
  }
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
}

void QtHost::ShowAbout() {
  const std::string text = Text(TextId::AboutText, {ProgramVersion, PELLUMA_DOC_DIR});
  const bool wasBusy = busy_;
  busy_ = true;  // a modal box: nothing is delivered meanwhile
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(Text(TextId::AboutCaption)), QString::fromStdString(text),
                  QMessageBox::Ok, frame_);
  box.setIconPixmap(frame_->windowIcon().pixmap(64, 64));
  box.exec();
  busy_ = wasBusy;
}

}  // namespace pelluma
