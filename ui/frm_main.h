// FrmMain: the program's only window. It passes the typed expression to its
// DaoEngine, shows the result, backs the engine's notices with message boxes
// and opens the usage note and the version history from two red labels.
#pragma once

#include <string>

#include <QWidget>

#include "dao_engine.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class FrmMain : public QWidget {
  Q_OBJECT

 public:
  explicit FrmMain(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void differentiate();
  void ShowNotice(const std::string& text);
  void showMessage(const QString& text);

  DaoEngine engine_;
  QLineEdit* Text1;
  QPushButton* Command1;
  QLabel* Label1;
  QLineEdit* Text2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label2;
};

}  // namespace quorvel
