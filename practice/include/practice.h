// Differentiation problems for practice (练习), by topic and level, from a
// seed: the same seed gives the same problems in the same order on every
// platform, since the choices come from a generator of our own over integers.
//
// Levels, by the problems' shapes and by the rules their steps apply (the
// sum and difference rules not counted):
//   1  the topic's rule on x or on a linear a*x+b, nesting depth 1;
//   2  at least two different rules: the topic's with a product, a power or
//      a polynomial inside, nesting depth 2;
//   3  as level 2, and at least three steps that apply a rule: functions
//      inside functions, powers of polynomials or three factors, nesting
//      depth 3.
// The functions a topic allows:
//   幂函数与多项式  none, powers of x and of polynomials;
//   积的求导, 商的求导  sin, cos, exp, ln;
//   复合函数  sin, cos, exp, ln, sqrt;
//   三角函数  sin, cos, tan, cot;
//   指数与对数  exp, ln, lg and numeric bases a^u;
//   反三角函数  arcsin, arccos, arctan, arccot (and exp, ln, sqrt inside at level 3);
//   幂指函数  u^v with x in both, over sin, cos, ln, sqrt;
//   综合  those of every topic, at least two rules.
//
// A problem is handed out only when it applies the rules of its level, reads
// without a warning, the engine differentiates it without a notice, its
// derivative is no number (so it is not trivial) and no longer than
// kMaxResultLength characters (so that its simplified form, never longer, is
// not either), the engine's steps show the topic's rule, and it is not in the
// set already.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dao_engine.h"

namespace quorvel::practice {

enum class Topic {
  Power,
  Product,
  Quotient,
  Chain,
  Trigonometric,
  ExponentialLogarithm,
  InverseTrigonometric,
  PowerExponential,
  Mixed,
};

inline constexpr Topic kTopics[] = {
    Topic::Power,
    Topic::Product,
    Topic::Quotient,
    Topic::Chain,
    Topic::Trigonometric,
    Topic::ExponentialLogarithm,
    Topic::InverseTrigonometric,
    Topic::PowerExponential,
    Topic::Mixed,
};

inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 3;
// The engine's derivative of a problem is at most this long.
inline constexpr std::size_t kMaxResultLength = 120;
// Candidates drawn for one problem before the set ends short.
inline constexpr int kMaxTries = 200;

// "幂函数与多项式", ...
std::string_view TopicName(Topic topic);
std::optional<Topic> TopicNamed(std::string_view name);

struct Exercise {
  std::string problem;  // as a textbook writes it: "x^2*sin(x)"
  std::string result;   // the engine's derivative
};

// `count` problems of the topic and level (clamped to 1..3) from `seed`;
// fewer when kMaxTries candidates in a row do not pass.
std::vector<Exercise> Exercises(Topic topic, int level, std::uint64_t seed, std::size_t count);

// Whether the steps of a differentiation show the topic's rule.
bool ShowsTopicRule(Topic topic, const Collected& collected);

// The answer to hand out: the simplified form of the derivative, or the
// derivative itself where there is none.
std::string AnswerOf(const Exercise& exercise, std::chrono::steady_clock::duration budget);

}  // namespace quorvel::practice
