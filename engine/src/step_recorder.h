// StepRecorder: collects the steps of one differentiation for Collect, in the
// order of their numbers, up to the engine's limits.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "builders.h"

namespace quorvel {

class StepRecorder {
 public:
  StepRecorder(std::vector<Step>& steps, std::size_t& leftOut,
               std::shared_ptr<const std::string>& source)
      : steps_(steps), leftOut_(leftOut), source_(source) {}

  // The normalised input, of which every text differentiated is a part: the
  // steps view a copy of it instead of copying their texts.
  void Source(std::string_view m);
  // A step at `depth` of the recursion starts: its text, rule and parts. It
  // is left out, and only counted, beyond the limits.
  void Open(int depth, std::string_view text, StepRule rule,
            std::initializer_list<std::string_view> parts);
  // The derivative in `slot` of the step open at `depth`.
  void Derivative(int depth, std::size_t slot, const std::string& d);
  // A call of Dao at `depth` returns: it ends the step open there, if one
  // is, and gives the derivative of a part of the step around it.
  void Close(int depth, const std::string& result);
  // A notice belongs to the innermost open step.
  void Notice(const std::string& text);
  // The differentiation stopped: no open step will be closed.
  void Abandon() { open_.clear(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Level {
    std::size_t index;  // in steps_, or kNone for a step left out
    int depth;
    int substeps = 0;
    std::size_t calls = 0;  // of Dao, made by the step so far
  };
  Step* At(int depth);
  // Whether `length` more characters of the step's texts fit in the record.
  bool Keep(Step& step, std::size_t length);
  std::string_view View(std::string_view text) const;
  std::string NumberOfNext();

  std::vector<Step>& steps_;
  std::size_t& leftOut_;
  std::shared_ptr<const std::string>& source_;
  const char* base_ = nullptr;  // where the normalised input starts
  std::vector<Level> open_;
  std::size_t length_ = 0;  // characters of the recorded derivatives and results
};

}  // namespace quorvel
