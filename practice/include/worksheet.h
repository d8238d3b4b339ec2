// A worksheet for a class: a page of problems, then a page of their answers,
// the answers the simplified derivatives. The window prints it as a PDF and
// both the window and quorvel-cli --exercises --latex write it as LaTeX.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice.h"

namespace quorvel::practice {

inline constexpr std::string_view kProblemsHeading = "求下列函数的导数";
inline constexpr std::string_view kAnswersHeading = "答案";
// An answer key is written once and read by a whole class: its simplified
// forms get the command line's time, not the window's moment.
inline constexpr std::chrono::milliseconds kWorksheetBudget{1000};

struct Worksheet {
  std::string title;  // "求导练习 · 积的求导 · 难度 2 · 第 7 套"
  std::vector<Exercise> exercises;
  std::vector<std::string> answers;  // one for each exercise, as AnswerOf gives it
};

std::string WorksheetTitle(Topic topic, int level, std::uint64_t set);

// `count` problems of set `set`, each with its answer found within `budget`.
Worksheet WorksheetOf(Topic topic, int level, std::uint64_t set, std::size_t count,
                      std::chrono::steady_clock::duration budget);

// The worksheet as a LaTeX document for XeLaTeX (the ctex class, for the
// Chinese): the title, the problems numbered, a new page, the answers.
std::string WorksheetLatex(const Worksheet& worksheet);

}  // namespace quorvel::practice
