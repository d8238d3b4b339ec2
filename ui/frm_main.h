// FrmMain: the program's main window. It passes the typed expression to its
// DaoEngine, shows the result, backs the engine's notices with message boxes,
// opens the usage note and the version history from two red labels, and the
// details window from a third; it marks the input box when its text has warnings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "dao_engine.h"
#include "details_tab.h"
#include "warning.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class DetailsWindow;

class FrmMain : public QWidget {
  Q_OBJECT

 public:
  // The warnings on a differentiation: its text as typed and its result; none
  // when the window has no source.
  using WarningSource = std::function<std::vector<Warning>(const Differentiation& latest)>;

  explicit FrmMain(QWidget* parent = nullptr);

  void setWarningSource(WarningSource source) { warningSource_ = std::move(source); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void differentiate();
  void ShowNotice(const std::string& text);
  void showRemainingNotices();
  void showMessage(const QString& text);
  void followLatest();
  void showWarningMark();
  void openDetails();
  void showInDetails();

  DaoEngine engine_;
  WarningSource warningSource_;
  QLineEdit* Text1;
  QPushButton* Command1;
  QLabel* Label1;
  QLineEdit* Text2;
  QLabel* Label5;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label2;
  QAction* warningMark_;
  DetailsWindow* details_ = nullptr;

  // The notices of the running differentiation, in order.
  std::vector<std::string> notices_;
  // The latest differentiation and the warnings on its input; each new one
  // drops the details work still queued for the one before.
  std::optional<Differentiation> latest_;
  std::vector<Warning> warnings_;
  std::uint64_t generation_ = 0;
  std::uint64_t generationInDetails_ = 0;
};

}  // namespace quorvel
