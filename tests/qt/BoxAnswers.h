// Answers every message box the Qt host shows while it lives: "No" where the box asks, else OK,
// noting each box's text in order.
#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

namespace pelluma::test {

struct BoxAnswers {
  std::vector<std::string> shown;
  QTimer poll;
  BoxAnswers() {
    QObject::connect(&poll, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown.push_back(box->text().toStdString());
        QAbstractButton* no = box->button(QMessageBox::No);
        (no ? no : box->button(QMessageBox::Ok))->click();
      }
    });
    poll.start(20);
  }
};

}  // namespace pelluma::test
