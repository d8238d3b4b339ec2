// The reader of the input language: Read turns a text as typed into the tree
// of its standard form, with every node placed in the typed text, and the
// warnings that say where the text is not what the engine can read as meant.
// ReadResult reads the engine's own result texts, ReadPoint the texts of a
// point such as pi/4.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expression.h"
#include "warning.h"

namespace quorvel {

// A text nested deeper than this is read without a tree, and without a
// warning; a sum or a product counts one level an operand after the first.
inline constexpr std::size_t kMaxReadDepth = 2000;

struct Reading {
  std::string standard;           // the engine's standard form of the text (StandardForm)
  std::optional<Node> tree;       // present when the text is well formed
  std::vector<Warning> warnings;  // in the order of their positions
};

// Reads a text as typed: the engine's normalisation first, then its precedence
// and grouping. Positions of nodes and warnings are 1-based characters of the
// typed text.
Reading Read(std::string_view typed);

// Reads a text the engine returned, without normalisation: numbers may be in
// exponent form and may follow an operator with their own sign ("x/-2").
// Positions are characters of the result text. A result with "?" or an empty
// result gives a warning and no tree.
Reading ReadResult(std::string_view result);

// Reads the text of a point: any text of the language without x, where "pi"
// also stands for the number.
Reading ReadPoint(std::string_view typed);

// Brackets every number that follows an operator with its own sign, as in
// "x/-2" -> "x/(-2)", so that the engine reads it as a number when the text is
// differentiated again. Nothing else changes.
std::string BracketNegativeNumbers(std::string_view result);

// Warnings about a result text of the engine: it holds "?" (an unknown
// function) or is empty. Their position is 0: they concern no place in the
// typed text.
std::vector<Warning> ResultWarnings(std::string_view result);

}  // namespace quorvel
