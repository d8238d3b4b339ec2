// A practice set worked one problem after another, as the 练习 tab shows it
// in the window and on the page: the problem, the check of each answer, the
// steps on request and the running count. The set's number is the seed, so a
// set can be worked again; after its last problem comes the next set's first.
//
// A problem counts as done once an answer to it was judged 正确 or 错误 (an
// answer that cannot be judged is a slip of the keyboard, not an attempt),
// and as right once an answer was judged 正确 before its steps were shown.
//
// The check and the steps take GiNaC's time: they are free functions of the
// exercise, to be run off an event thread, and the session only records what
// they gave.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "answer_check.h"
#include "practice.h"

namespace quorvel::practice {

// Problems in one set.
inline constexpr std::size_t kSetSize = 10;

// The check of an answer to the exercise, as 核对 checks one.
AnswerCheck CheckExercise(const Exercise& exercise, std::string_view answer);

// The exercise's steps as 过程 lists them, closed by "化简得 …" when its
// simplified form, found within `budget`, differs from the derivative.
std::string ExerciseSteps(const Exercise& exercise, std::chrono::steady_clock::duration budget);

// "已做 3 题，正确 2 题"
std::string CountText(std::size_t done, std::size_t right);
// "第 7 套 第 3/10 题"
std::string PositionText(std::uint64_t set, std::size_t position, std::size_t size);

class PracticeSession {
 public:
  // The first problem of set `set` of the topic and level (clamped to 1..3).
  PracticeSession(Topic topic, int level, std::uint64_t set);

  Topic topic() const { return topic_; }
  int level() const { return level_; }
  std::uint64_t set() const { return set_; }
  // The problem being worked; nullptr only when no problem of the topic and
  // level passes, which the generator's tests rule out.
  const Exercise* current() const;
  std::size_t position() const { return position_; }
  std::size_t size() const { return exercises_.size(); }
  std::size_t done() const { return done_; }
  std::size_t right() const { return right_; }
  std::string countText() const { return CountText(done_, right_); }
  std::string positionText() const { return PositionText(set_, position_, size()); }

  // Counts a check of an answer to the current problem.
  void record(const AnswerCheck& check);
  // The current problem's steps were asked for: a later 正确 does not count.
  void stepsShown() { stepsShown_ = true; }
  // The next problem; after the set's last, the first of the next set.
  void next();

 private:
  void start(std::uint64_t set);

  Topic topic_;
  int level_;
  std::uint64_t set_ = 0;
  std::vector<Exercise> exercises_;
  std::size_t position_ = 0;
  std::size_t done_ = 0;
  std::size_t right_ = 0;
  // What the current problem has had so far.
  bool attempted_ = false;
  bool answered_ = false;
  bool stepsShown_ = false;
};

}  // namespace quorvel::practice
