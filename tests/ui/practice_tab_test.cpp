// The 练习 tab: a session worked through (a wrong answer with its hint, the
// right one, the count, 下一题, 看过程 before a right answer), the sets the
// command line gives for the same seeds, checks dropped with their problem,
// the worksheet exported as LaTeX and as a PDF, and the PDF as pdftotext
// reads it: every problem and answer on its page, nothing past the margin.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "check_details.h"
#include "details_window.h"
#include "formula_view.h"
#include "practice_session.h"
#include "practice_tab.h"
#include "window_budget.h"
#include "worksheet.h"
#include "worksheet_pages.h"

namespace practice = quorvel::practice;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// pdftotext comes with the tests' packages (scripts/install-deps.sh test).
bool HavePdftotext() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The glyph runs of each formula as typeset, which a PDF's text holds in order.
QStringList GlyphRuns(const std::vector<std::string>& formulas) {
  const quorvel::FormulaFonts fonts{QFont()};
  QStringList runs;
  for (const std::string& text : formulas) {
    const quorvel::Formula formula = quorvel::LayOutFormula(text, quorvel::Source::Result, fonts);
    if (formula.drawing)
      for (const quorvel::typeset::GlyphRun& run : formula.drawing->glyphs)
        runs << Text(run.text).remove(u' ');
  }
  return runs;
}

std::vector<std::string> Problems(const practice::Worksheet& worksheet) {
  std::vector<std::string> problems;
  for (const practice::Exercise& exercise : worksheet.exercises)
    problems.push_back(exercise.problem);
  return problems;
}

// What pdftotext reads of a PDF, or nothing when it fails.
QString PdfText(const QString& pdf, const QStringList& options = {}) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of a PDF's text, each ended by a form feed.
QStringList PdfPages(const QString& pdf) {
  QStringList pages = PdfText(pdf).split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

}  // namespace

class PracticeTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { tab_ = std::make_unique<quorvel::PracticeTab>(); }
  void cleanup() { tab_.reset(); }

  void isTheLastTabOfTheDetailsWindow();
  void aSessionWorkedThrough();
  void stepsShownBeforeARightAnswer();
  void aCheckIsDroppedWithItsProblem();
  void theSetsAreTheCommandLines_data();
  void theSetsAreTheCommandLines();
  void exportsByTheFilesSuffix_data();
  void exportsByTheFilesSuffix();
  void pdfHoldsTheProblemsThenTheAnswers();
  void aWideFormulaStaysOnThePage();

 private:
  template <typename T>
  T* child(const char* name) const {
    return tab_->findChild<T*>(QString::fromLatin1(name));
  }
  QString label(const char* name) const { return child<QLabel>(name)->text(); }
  // The problem the tab shows, as the text it typeset.
  std::string problem() const { return child<quorvel::FormulaView>("problem")->formula().text; }
  practice::Exercise exercise() const {
    return *practice::PracticeSession(practice::kTopics[child<QComboBox>("topic")->currentIndex()],
                                      child<QSpinBox>("level")->value(),
                                      child<QSpinBox>("set")->value())
                .current();
  }
  // Types an answer, presses Enter and waits for the verdict.
  QString answer(const std::string& text) const {
    child<QLineEdit>("answer")->setText(Text(text));
    QTest::keyClick(child<QLineEdit>("answer"), Qt::Key_Return);
    [&] { QTRY_VERIFY(child<QLabel>("progress")->isHidden()); }();
    return label("verdict");
  }
  void choose(int topic, int level, int set) const {
    child<QComboBox>("topic")->setCurrentIndex(topic);
    child<QSpinBox>("level")->setValue(level);
    child<QSpinBox>("set")->setValue(set);
  }

  std::unique_ptr<quorvel::PracticeTab> tab_;
};

void PracticeTabTest::isTheLastTabOfTheDetailsWindow() {
  const auto tabs = quorvel::MakeDetailsTabs();
  QCOMPARE(tabs.back()->title(), QStringLiteral("练习"));
  QVERIFY(qobject_cast<quorvel::PracticeTab*>(tabs.back().get()) != nullptr);
  // It does not take the main window's input.
  const std::string shown = problem();
  tab_->showDifferentiation({"x^2", "2*x", {}});
  QCOMPARE(problem(), shown);
  QStringList topics;
  for (int i = 0; i < child<QComboBox>("topic")->count(); ++i)
    topics << child<QComboBox>("topic")->itemText(i);
  QCOMPARE(topics, QStringList({"幂函数与多项式", "积的求导", "商的求导", "复合函数", "三角函数",
                                "指数与对数", "反三角函数", "幂指函数", "综合"}));
}

void PracticeTabTest::aSessionWorkedThrough() {
  const practice::Exercise first = exercise();
  QCOMPARE(problem(), first.problem);
  QCOMPARE(label("position"), QStringLiteral("第 1 套 第 1/10 题"));
  QCOMPARE(label("count"), QStringLiteral("已做 0 题，正确 0 题"));

  const std::string right = practice::AnswerOf(first, quorvel::kWindowBudget);
  const std::string negated = "-(" + right + ")";
  QCOMPARE(answer(negated), QStringLiteral("错误"));
  QCOMPARE(label("detail"), Text(DetailText(practice::CheckExercise(first, negated))));
  QVERIFY(label("detail").contains(QStringLiteral("答案与导数只差一个正负号")));
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 0 题"));
  // Typing again forgets the verdict.
  QTest::keyClick(child<QLineEdit>("answer"), Qt::Key_Backspace);
  QVERIFY(child<QLabel>("verdict")->isHidden());

  QCOMPARE(answer(right), QStringLiteral("正确"));
  QCOMPARE(
      child<QLabel>("verdict")->styleSheet(),
      QStringLiteral("color: %1").arg(Text(quorvel::VerdictColour(quorvel::Verdict::Correct))));
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 1 题"));
  // A problem counts once.
  QCOMPARE(answer(right), QStringLiteral("正确"));
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 1 题"));
  // An answer that cannot be judged is no attempt.
  QTest::mouseClick(child<QPushButton>("next"), Qt::LeftButton);
  QCOMPARE(answer("2x+"), QStringLiteral("无法判断"));
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 1 题"));

  QTest::mouseClick(child<QPushButton>("next"), Qt::LeftButton);
  QVERIFY(problem() != first.problem);
  QCOMPARE(label("position"), QStringLiteral("第 1 套 第 3/10 题"));
  QVERIFY(child<QLineEdit>("answer")->text().isEmpty());
  QVERIFY(child<quorvel::FormulaView>("answerFormula")->formula().text.empty());
  QVERIFY(child<QLabel>("verdict")->isHidden());
  QVERIFY(child<QLabel>("verdict")->text().isEmpty());
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 1 题"));
}

void PracticeTabTest::stepsShownBeforeARightAnswer() {
  const practice::Exercise first = exercise();
  auto* steps = child<QPlainTextEdit>("steps");
  QVERIFY(steps->isHidden());
  QTest::mouseClick(child<QPushButton>("showSteps"), Qt::LeftButton);
  QVERIFY(!steps->isHidden());
  // The engine's steps; the closing 化简得 line depends on the simplification's budget.
  const auto withoutClosing = [](const QString& steps) {
    return steps.left(steps.indexOf(QStringLiteral("化简得")));
  };
  QTRY_VERIFY(!steps->toPlainText().isEmpty());
  QCOMPARE(withoutClosing(steps->toPlainText()),
           withoutClosing(Text(practice::ExerciseSteps(first, quorvel::kWindowBudget))));
  QVERIFY(steps->toPlainText().startsWith(QStringLiteral("1 求 (")));
  QCOMPARE(answer(practice::AnswerOf(first, quorvel::kWindowBudget)), QStringLiteral("正确"));
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 0 题"));

  // 下一题 puts the steps away, and the next problem's right answer counts.
  QTest::mouseClick(child<QPushButton>("next"), Qt::LeftButton);
  QVERIFY(steps->isHidden());
  QVERIFY(steps->toPlainText().isEmpty());
  const practice::Exercise second =
      *[] {
        practice::PracticeSession session(practice::kTopics[0], 1, 1);
        session.next();
        return session;
      }()
           .current();
  QCOMPARE(problem(), second.problem);
  QCOMPARE(answer(practice::AnswerOf(second, quorvel::kWindowBudget)), QStringLiteral("正确"));
  QCOMPARE(label("count"), QStringLiteral("已做 2 题，正确 1 题"));
}

void PracticeTabTest::aCheckIsDroppedWithItsProblem() {
  const practice::Exercise first = exercise();
  child<QLineEdit>("answer")->setText(Text(practice::AnswerOf(first, quorvel::kWindowBudget)));
  QTest::keyClick(child<QLineEdit>("answer"), Qt::Key_Return);
  QTest::mouseClick(child<QPushButton>("next"), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>("showSteps"), Qt::LeftButton);
  choose(1, 2, 4);
  QTest::qWait(500);
  QVERIFY(child<QLabel>("verdict")->isHidden());
  QVERIFY(child<QLabel>("progress")->isHidden());
  QVERIFY(child<QPlainTextEdit>("steps")->isHidden());
  QCOMPARE(label("count"), QStringLiteral("已做 0 题，正确 0 题"));
}

void PracticeTabTest::theSetsAreTheCommandLines_data() {
  QTest::addColumn<int>("topic");
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("set");
  QTest::newRow("积的求导, 2, set 7") << 1 << 2 << 7;
  QTest::newRow("幂指函数, 1, set 3") << 7 << 1 << 3;
  QTest::newRow("综合, 3, set 12") << 8 << 3 << 12;
}

// Each set's ten problems are those of quorvel-cli --exercises 10 with its
// number as the seed; after the last comes the next set's first. A new set
// starts the count again.
void PracticeTabTest::theSetsAreTheCommandLines() {
  QFETCH(int, topic);
  QFETCH(int, level);
  QFETCH(int, set);
  QCOMPARE(answer(practice::AnswerOf(exercise(), quorvel::kWindowBudget)), QStringLiteral("正确"));
  QCOMPARE(label("count"), QStringLiteral("已做 1 题，正确 1 题"));
  choose(topic, level, set);
  QCOMPARE(label("count"), QStringLiteral("已做 0 题，正确 0 题"));

  const std::string name(practice::TopicName(practice::kTopics[topic]));
  const auto lines = [&](int seed) {
    QProcess cli;
    cli.start(QStringLiteral(QUORVEL_CLI),
              {"--exercises", "10", "--topic", Text(name), "--level", QString::number(level),
               "--seed", QString::number(seed)});
    cli.waitForFinished(60000);
    return QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  };
  const QStringList expected = lines(set);
  QCOMPARE(expected.size(), 10);
  for (int k = 0; k < 10; ++k) {
    QCOMPARE(label("position"), QStringLiteral("第 %1 套 第 %2/10 题").arg(set).arg(k + 1));
    QCOMPARE(Text(problem()), expected[k].section(u'\t', 0, 0));
    QTest::mouseClick(child<QPushButton>("next"), Qt::LeftButton);
  }
  QCOMPARE(child<QSpinBox>("set")->value(), set + 1);
  QCOMPARE(label("position"), QStringLiteral("第 %1 套 第 1/10 题").arg(set + 1));
  QCOMPARE(Text(problem()), lines(set + 1)[0].section(u'\t', 0, 0));
}

void PracticeTabTest::exportsByTheFilesSuffix_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("latex");
  QTest::newRow("pdf") << QStringLiteral("练习卷.pdf") << false;
  QTest::newRow("tex") << QStringLiteral("练习卷.tex") << true;
  QTest::newRow("TEX") << QStringLiteral("sheet.TEX") << true;
}

// The worksheet of the topic, level and set chosen, in the format its name asks for.
void PracticeTabTest::exportsByTheFilesSuffix() {
  QFETCH(QString, name);
  QFETCH(bool, latex);
  choose(2, 2, 9);
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  QSignalSpy exported(tab_.get(), &quorvel::PracticeTab::exported);
  tab_->exportWorksheet(path);
  QVERIFY(!child<QPushButton>("export")->isEnabled());
  QVERIFY(exported.wait(60000));
  QCOMPARE(exported.at(0), QVariantList({path, true}));
  QVERIFY(child<QPushButton>("export")->isEnabled());

  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  if (!latex) {
    QVERIFY(bytes.startsWith("%PDF-"));
    return;
  }
  // The problems as the library writes them; the answers follow, each found within the budget.
  const std::string expected = practice::WorksheetLatex(practice::WorksheetOf(
      practice::Topic::Quotient, 2, 9, practice::kSetSize, quorvel::kWindowBudget));
  const QByteArray problems =
      QByteArray::fromStdString(expected.substr(0, expected.find("\\newpage")));
  QVERIFY(bytes.startsWith(problems));
  QVERIFY(
      QString::fromUtf8(bytes).contains(QStringLiteral("求导练习 · 商的求导 · 难度 2 · 第 9 套")));
  QCOMPARE(bytes.count("\\item"), 20);
}

void PracticeTabTest::pdfHoldsTheProblemsThenTheAnswers() {
  if (!HavePdftotext()) QSKIP("pdftotext is not installed");
  const practice::Worksheet worksheet = practice::WorksheetOf(
      practice::Topic::Trigonometric, 2, 5, practice::kSetSize, quorvel::kWindowBudget);
  QCOMPARE(worksheet.exercises.size(), practice::kSetSize);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  QVERIFY(quorvel::WriteWorksheetPdf(worksheet, pdf));
  const QStringList pages = PdfPages(pdf);
  QCOMPARE(pages.size(), 2);

  const struct {
    QString heading;
    QStringList runs;
  } expected[] = {{QStringLiteral("求下列函数的导数"), GlyphRuns(Problems(worksheet))},
                  {QStringLiteral("答案"), GlyphRuns(worksheet.answers)}};
  for (int page = 0; page < 2; ++page) {
    QString text = pages[page];
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(text.contains(expected[page].heading), qPrintable(pages[page]));
    for (int n = 1; n <= 10; ++n) QVERIFY(text.contains(QString::number(n) + u'.'));
    for (const QString& run : expected[page].runs)
      QVERIFY2(text.contains(run), qPrintable(run + QStringLiteral(" in ") + pages[page]));
    QVERIFY(text.contains(QStringLiteral("sin")));
    QVERIFY(text.contains(QStringLiteral("cos")));
  }
  QVERIFY(pages[0].contains(QStringLiteral("求导练习 · 三角函数 · 难度 2 · 第 5 套")));
  QVERIFY(!pages[1].contains(QStringLiteral("求下列函数的导数")));
  QCOMPARE(pages[0].count(QStringLiteral("y =")), 10);
  QCOMPARE(pages[1].count(QStringLiteral("y′ =")), 10);
}

// A derivative far wider than the page is scaled down to its width: all of
// it is on the page, and every word ends before the right margin.
void PracticeTabTest::aWideFormulaStaysOnThePage() {
  if (!HavePdftotext()) QSKIP("pdftotext is not installed");
  QStringList terms;
  for (int k = 1; k <= 30; ++k) terms << QStringLiteral("sin(%1*x+1)").arg(k);
  const std::string wide = terms.join(u'+').toStdString();
  const practice::Worksheet worksheet{
      .title = "wide", .exercises = {{wide, wide}}, .answers = {wide}};
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
  QVERIFY(quorvel::WriteWorksheetPdf(worksheet, pdf));
  const QString html = PdfText(pdf, {QStringLiteral("-bbox")});
  QCOMPARE(html.count(QStringLiteral("<page ")), 2);
  QCOMPARE(html.count(QStringLiteral("sin")), 60);
  // A4 is 595.28 points wide; the margins are 20 mm, 56.69 points.
  const QRegularExpression word(QStringLiteral("xMax=\"([0-9.]+)\""));
  int words = 0;
  for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
    ++words;
    QVERIFY2(match.captured(1).toDouble() <= 595.28 - 56.69 + 1, qPrintable(match.captured(0)));
  }
  QVERIFY(words > 0);
}

QTEST_MAIN(PracticeTabTest)
#include "practice_tab_test.moc"
