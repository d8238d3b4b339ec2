/*
 * Assembles a worksheet and writes it as a LaTeX document. WorksheetOf draws the exercises and
 * finds an answer for each, then WorksheetLatex sends problems and answers through the same list
 * writer. Formulas go through ResultLatex, with escaped plain text as the fallback, so a formula
 * that cannot be typeset still appears.
 */
#include "worksheet.h"

#include <optional>

#include "result_latex.h"

namespace quorvel::practice {
namespace {

// Plain text inside LaTeX: its special characters escaped.
std::string EscapedText(std::string_view text) {
  // A single pass over the input, so backslashes added here are not escaped again. The bytes of
  // Chinese characters in UTF-8 never equal an ASCII character and pass through unchanged.
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
        // The empty braces end the command name; without them a following letter would join it and
        // a following space would be lost.
        escaped += "\\textbackslash{}";
        break;
      case '^':
        escaped += "\\textasciicircum{}";
        break;
      case '~':
        escaped += "\\textasciitilde{}";
        break;
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        // These need only a backslash in front: "50%" becomes "50\%", which otherwise would start
        // a LaTeX comment.
        escaped += '\\';
        escaped += c;
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// A formula in LaTeX; a text the printer does not write stays as typed.
std::string MathOf(std::string_view text) {
  const std::optional<std::string> latex = ResultLatex(text);
  // The fallback lands between the dollar signs of AppendList, where \texttt switches back to
  // text.
  return latex ? *latex : "\\texttt{" + EscapedText(text) + "}";
}

void AppendList(std::string& latex, std::string_view heading, std::string_view lhs,
                const std::vector<std::string>& formulas) {
  latex += "\\section*{" + EscapedText(heading) + "}\n\\begin{enumerate}\n";
  for (const std::string& formula : formulas)
    latex += "  \\item $" + std::string(lhs) + MathOf(formula) + "$\n";
  latex += "\\end{enumerate}\n";
}

}  // namespace

std::string WorksheetTitle(Topic topic, int level, std::uint64_t set) {
  return "求导练习 · " + std::string(TopicName(topic)) + " · 难度 " + std::to_string(level) +
         " · 第 " + std::to_string(set) + " 套";
}

Worksheet WorksheetOf(Topic topic, int level, std::uint64_t set, std::size_t count,
                      std::chrono::steady_clock::duration budget) {
  Worksheet worksheet{.title = WorksheetTitle(topic, level, set),
                      .exercises = Exercises(topic, level, set, count),
                      .answers = {}};
  // Answers are added in exercise order, which WorksheetLatex relies on to match the numbers of
  // its two lists. The budget is given anew to each answer, so at one second each, ten exercises
  // may take about ten seconds.
  for (const Exercise& exercise : worksheet.exercises)
    worksheet.answers.push_back(AnswerOf(exercise, budget));
  return worksheet;
}

std::string WorksheetLatex(const Worksheet& worksheet) {
  std::vector<std::string> problems;
  for (const Exercise& exercise : worksheet.exercises) problems.push_back(exercise.problem);
  std::string latex =
      "\\documentclass[12pt]{ctexart}\n"
      "\\usepackage{amsmath}\n"
      "\\pagestyle{empty}\n"
      "\\begin{document}\n"
      "\\begin{center}\\Large " +
      EscapedText(worksheet.title) + "\\end{center}\n";
  AppendList(latex, kProblemsHeading, "y = ", problems);
  latex += "\\newpage\n";
  AppendList(latex, kAnswersHeading, "y' = ", worksheet.answers);
  latex += "\\end{document}\n";
  return latex;
}

}  // namespace quorvel::practice
