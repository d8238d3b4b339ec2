// A long session at the window, offscreen: the details window open, its tabs
// in turn, everyday inputs with long pasted sums among them, answers typed
// into 核对, the plot dragged and the point of 求值 changed. Prints the
// resident memory at the start, after each long input and at the end, and
// fails when the memory does not come back after a long input or grows from
// the first hundred differentiations to the last.
// Usage: window_soak [differentiations] [long inputs]
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "box_closer.h"
#include "details_window.h"
#include "frm_main.h"
#include "heap.h"
#include "numeric_check.h"
#include "plot_widget.h"

namespace {

// Within this much of the starting figure after each long input, and no more
// growth than this from the first hundred differentiations to the last.
constexpr double kBackWithinMiB = 60;
constexpr double kGrowthMiB = 10;
// Each tab's work for one input, long ones included, ends well within this.
constexpr int kPatienceMs = 120000;
// A figure is read after a pause like a reader's, in which the window gives
// back the memory it freed.
constexpr int kSettleMs = 500;

// Everyday inputs of a lesson; the answers typed into 核对 are some right, some wrong.
const std::vector<std::pair<const char*, const char*>> kEveryday = {
    {"sin(x)*x^2", "2x*sin(x)+x^2*cos(x)"},
    {"2x^3", "6x^2"},
    {"(x+1)/(x-1)", "-2/(x-1)^2"},
    {"x*ln(x)", "ln(x)+1"},
    {"sin(x^2)", "cos(x^2)"},
    {"exp(-x^2/2)", "-x*exp(-x^2/2)"},
    {"sqrt(1-x^2)", "-x/sqrt(1-x^2)"},
    {"tan(x)", "sec(x)^2"},
    {"arctan(x)", "1/(1+x^2)"},
    {"x^x", "x^x*(ln(x)+1)"},
    {"ln(sin(x))", "cot(x)"},
    {"cos(3x)^2", "-6cos(3x)*sin(3x)"},
    {"1/x", "-1/x^2"},
    {"x^3-3x", "3x^2-3"},
    {"(x^2+1)^5", "10x*(x^2+1)^4"},
    {"lg(x)", "1/(x*ln(10))"},
    {"arcsin(x/2)", "1/sqrt(4-x^2)"},
    {"sec(x)*tan(x)", "sec(x)^3"},
    {"x^2/(x+1)", "(x^2+2x)/(x+1)^2"},
    {"exp(x)*cos(x)", "exp(x)*(cos(x)-sin(x))"},
    {"sqrt(x)", "1/(2sqrt(x))"},
    {"3x^4-2x^2+7", "12x^3-4x"},
    {"csc(x)", "-csc(x)*cot(x)"},
    {"ln(x^2+1)", "2x/(x^2+1)"},
    {"arccos(x)", "1/sqrt(1-x^2)"},
    {"sin(x)/x", "(x*cos(x)-sin(x))/x^2"},
    {"(2x+1)^3", "6(2x+1)^2"},
    {"cot(2x)", "-2csc(2x)^2"},
    {"x*exp(x)", "(x+1)*exp(x)"},
    {"sin(x)+cos(x)", "cos(x)-sin(x)"},
};

const std::vector<const char*> kPoints = {"1", "0.5", "pi/4", "2", "-1", "3/2"};

// A number of /proc/self/status, such as VmRSS (in KiB) or Threads.
double StatusField(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == name + ":") {
      double value = 0;
      status >> value;
      return value;
    }
  }
  return 0;
}

double ResidentMiB() { return StatusField("VmRSS") / 1024; }

double SettledMiB() {
  QTest::qWait(kSettleMs);
  return ResidentMiB();
}

int Threads() { return static_cast<int>(StatusField("Threads")); }

// A pasted sum of everyday terms of about `length` characters.
std::string LongSum(std::size_t length, std::size_t seed) {
  static const std::vector<std::string> terms = {"sin(x)*x^2", "3x^2",     "ln(x)",   "x/(x+1)",
                                                 "cos(2x)",    "exp(x)*x", "sqrt(x)", "x^3"};
  std::string sum;
  for (std::size_t i = seed; sum.size() < length; ++i) {
    if (!sum.empty()) sum += '+';
    sum += terms[i % terms.size()];
  }
  return sum;
}

class Session {
 public:
  Session() : closer_(&window_) {
    window_.setWarningSource([](const quorvel::Differentiation& latest) {
      return quorvel::DifferentiationWarnings(latest.input, latest.result);
    });
    window_.show();
    if (!QTest::qWaitForWindowExposed(&window_)) return;
    text1_ = window_.findChild<QLineEdit*>("Text1");
    command1_ = window_.findChild<QPushButton*>("Command1");
    QTest::mouseClick(window_.findChild<QLabel*>("Label5"), Qt::LeftButton);
    details_ = window_.findChild<quorvel::DetailsWindow*>();
    tabs_ = details_->findChild<QTabWidget*>("tabs");
    input_ = details_->findChild<QPlainTextEdit*>("input");
  }

  bool ready() const { return text1_ && command1_ && details_ && tabs_ && input_; }

  // One differentiation with `tab` in front, and what a user does there; true
  // once the tab has shown all of it. `peak` follows the memory meanwhile.
  bool differentiate(const std::string& input, const char* answer, int tab, std::size_t n,
                     double& peak) {
    tabs_->setCurrentIndex(tab);
    text1_->setText(QString::fromStdString(input));
    // The details window has the focus, as it has after a tab was picked.
    QTest::mouseClick(command1_, Qt::LeftButton);
    const QString typed = QString::fromStdString(input);
    if (!QTest::qWaitFor([&] { return input_->toPlainText() == typed; }, kPatienceMs)) return false;
    QWidget* page = tabs_->currentWidget();
    if (auto* point = page->findChild<QLineEdit*>("point"))
      point->setText(QString::fromLatin1(kPoints[n % kPoints.size()]));
    if (auto* answerBox = page->findChild<QLineEdit*>("answer")) {
      QCoreApplication::processEvents();
      answerBox->setText(QString::fromLatin1(answer));
      QTest::keyClick(answerBox, Qt::Key_Return);
    }
    if (auto* plot = page->findChild<quorvel::PlotWidget*>()) {
      const QPoint middle = plot->rect().center();
      QTest::mousePress(plot, Qt::LeftButton, {}, middle);
      QTest::mouseMove(plot, middle + QPoint(40, 10));
      QTest::mouseRelease(plot, Qt::LeftButton, {}, middle + QPoint(40, 10));
      QTest::mouseMove(plot, middle + QPoint(-20, 0));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    do {
      QTest::qWait(5);
      peak = std::max(peak, ResidentMiB());
      if (idle(page)) return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }

 private:
  // Whether the tab has nothing more to show for the latest input.
  static bool idle(QWidget* page) {
    if (auto* status = page->findChild<QLabel*>("status"))
      return status->text() != QStringLiteral("正在化简…");
    if (auto* plot = page->findChild<quorvel::PlotWidget*>()) return !plot->isSampling();
    if (auto* verdict = page->findChild<QLabel*>("verdict")) return !verdict->text().isEmpty();
    auto* progress = page->findChild<QLabel*>("progress");
    return progress != nullptr && progress->isHidden();
  }

  quorvel::FrmMain window_;
  BoxCloser closer_;
  QLineEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  quorvel::DetailsWindow* details_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QPlainTextEdit* input_ = nullptr;
};

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says at every new window that it cannot size it to its hints.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.contains(QStringLiteral("propagateSizeHints")))
    standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  quorvel::ShareOneHeap();
  standardHandler = qInstallMessageHandler(QuietOffscreen);
  QApplication app(argc, argv);
  // QApplication takes the user's locale for the C library too; the figures
  // are printed with a decimal point in every locale.
  std::setlocale(LC_NUMERIC, "C");
  const std::size_t count = argc > 1 ? std::stoul(argv[1]) : 2000;
  const std::size_t longInputs = argc > 2 ? std::stoul(argv[2]) : 12;
  // The long inputs come after the first hundred, spread evenly, each on the
  // next tab, from 2,000 to 20,000 characters; none among the last hundred.
  std::vector<std::size_t> longAt;
  for (std::size_t k = 0; k < longInputs && count > 200; ++k)
    longAt.push_back(100 + (count - 200) * k / std::max<std::size_t>(longInputs, 1));

  Session session;
  if (!session.ready()) return 2;
  const int tabCount = 5;
  double peak = 0;
  double start = 0;
  double firstHundred = 0;
  int firstHundredThreads = 0;
  double worstAfterLong = 0;
  std::size_t nextLong = 0;
  std::printf("%-26s %10s %10s %8s\n", "differentiation", "RSS MiB", "peak MiB", "threads");
  for (std::size_t n = 0; n < count; ++n) {
    const bool isLong = nextLong < longAt.size() && longAt[nextLong] == n;
    const auto& [input, answer] = kEveryday[n % kEveryday.size()];
    const std::size_t length =
        2000 + 18000 * nextLong / std::max<std::size_t>(longAt.size() - 1, 1);
    const std::string typed = isLong ? LongSum(length, n) : std::string(input);
    const int tab = static_cast<int>(isLong ? nextLong % tabCount : n % tabCount);
    double peakHere = 0;
    if (!session.differentiate(typed, answer, tab, n, peakHere)) {
      std::fprintf(stderr, "differentiation %zu (tab %d) did not finish\n", n + 1, tab);
      return 1;
    }
    peak = std::max(peak, peakHere);
    if (n == 0) {
      start = SettledMiB();
      std::printf("%-26s %10.1f %10.1f %8d\n", "start (the first)", start, peakHere, Threads());
    }
    if (n + 1 == 100) {
      firstHundred = SettledMiB();
      firstHundredThreads = Threads();
    }
    if (isLong) {
      // The next everyday input replaces the long one on screen.
      double peakNext = 0;
      session.differentiate(kEveryday[0].first, kEveryday[0].second, tab, n, peakNext);
      const double after = SettledMiB();
      worstAfterLong = std::max(worstAfterLong, after);
      const std::string label =
          "long, " + std::to_string(typed.size()) + " chars, tab " + std::to_string(tab + 1);
      std::printf("%-26s %10.1f %10.1f %8d\n", label.c_str(), after, peakHere, Threads());
      ++nextLong;
    }
  }
  // The last hundred are everyday inputs like the first hundred.
  const double end = SettledMiB();
  std::printf("%-26s %10.1f %10s %8d\n", "after the first hundred", firstHundred, "-",
              firstHundredThreads);
  std::printf("%-26s %10.1f %10.1f %8d\n", "end", end, peak, Threads());
  bool ok = true;
  if (worstAfterLong > start + kBackWithinMiB) {
    std::printf("after a long input %.1f MiB, more than %.0f MiB above the start\n", worstAfterLong,
                kBackWithinMiB);
    ok = false;
  }
  if (count >= 200 && end > firstHundred + kGrowthMiB) {
    std::printf("grew by %.1f MiB from the first hundred to the end\n", end - firstHundred);
    ok = false;
  }
  return ok ? 0 : 1;
}
