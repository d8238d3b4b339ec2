// Presentation MathML of a form, for pages and programs that typeset it
// themselves: mfrac, msup (exp(u) too, as e to the u), msqrt, fenced mrow,
// function names upright.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "layout.h"

namespace quorvel::typeset {

// <math xmlns="http://www.w3.org/1998/Math/MathML" display="block|inline">…</math>
std::string MathMl(const notation::Layout& layout, bool block = true);

// MathML of a text of the input language exactly as written; none when it
// cannot be read.
std::optional<std::string> MathMlOfText(std::string_view text);

}  // namespace quorvel::typeset
