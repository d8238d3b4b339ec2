/*
 * Keeps the state of a practice session and formats its counts, steps and position. The counts run
 * on from set to set, because start replaces only the set, its exercises and the position. The
 * three flags belong to one problem and are cleared by next.
 */
#include "practice_session.h"

#include <algorithm>
#include <optional>

#include "dao_engine.h"
#include "simplify.h"
#include "steps_text.h"

namespace quorvel::practice {

AnswerCheck CheckExercise(const Exercise& exercise, std::string_view answer) {
  return CheckAnswer(exercise.problem, exercise.result, answer);
}

std::string ExerciseSteps(const Exercise& exercise, std::chrono::steady_clock::duration budget) {
  // An Exercise holds no steps, so the problem is differentiated again here.
  const Collected collected = DaoEngine().Collect(exercise.problem, {.steps = true});
  const std::optional<SimplifiedForm> form = Simplify(collected.result, budget);
  return StepsText(collected.steps, collected.stepsLeftOut,
                   form ? SimplifiedLine(collected.result, form->text) : std::string());
}

std::string CountText(std::size_t done, std::size_t right) {
  return "已做 " + std::to_string(done) + " 题，正确 " + std::to_string(right) + " 题";
}

// The position counts from 0: position 2 of 10 prints as 3/10.
std::string PositionText(std::uint64_t set, std::size_t position, std::size_t size) {
  return "第 " + std::to_string(set) + " 套 第 " + std::to_string(position + 1) + "/" +
         std::to_string(size) + " 题";
}

PracticeSession::PracticeSession(Topic topic, int level, std::uint64_t set)
    : topic_(topic), level_(std::clamp(level, kMinLevel, kMaxLevel)) {
  start(set);
}

const Exercise* PracticeSession::current() const {
  return position_ < exercises_.size() ? &exercises_[position_] : nullptr;
}

void PracticeSession::record(const AnswerCheck& check) {
  if (check.verdict == Verdict::Unknown) return;
  if (!attempted_) ++done_;
  attempted_ = true;
  // A wrong answer followed by a correct one gives done 1, right 1; answered_ keeps a further
  // correct one from counting again.
  if (check.verdict == Verdict::Correct && !answered_ && !stepsShown_) {
    ++right_;
    answered_ = true;
  }
}

void PracticeSession::next() {
  attempted_ = answered_ = stepsShown_ = false;
  // Adding 1 on the left avoids size() - 1, which would wrap around for an empty set.
  if (position_ + 1 < exercises_.size()) {
    ++position_;
    return;
  }
  start(set_ + 1);
}

void PracticeSession::start(std::uint64_t set) {
  set_ = set;
  exercises_ = Exercises(topic_, level_, set, kSetSize);
  position_ = 0;
}

}  // namespace quorvel::practice
