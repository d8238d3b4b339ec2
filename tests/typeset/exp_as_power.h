// What the typesetter and MathML show of a layout: exp(u) as the power e^u,
// for the tests that read their output back.
#pragma once

#include "layout.h"

inline quorvel::notation::Layout ExpAsPower(quorvel::notation::Layout l) {
  using Kind = quorvel::notation::Layout::Kind;
  for (quorvel::notation::Layout& part : l.parts) part = ExpAsPower(std::move(part));
  if (l.kind == Kind::Call && l.text == "exp") {
    l.kind = Kind::Power;
    l.parts.insert(l.parts.begin(), quorvel::notation::Layout{Kind::Atom, "e", {}, {}});
    l.text.clear();
  }
  return l;
}
