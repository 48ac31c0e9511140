// Answers the dialogue tests give again and again, named once, so a
// script reads as the dialogue it drives.
#pragma once

#include <string>

#include "common/testing/transcript_text.h"

namespace splane {

// The plot cursor left with Esc, and no to the question that follows it
// (whether to redraw, or to repeat).
inline const std::string kLeavePlot = kEscKey + "n\n";

// rootfind on 2s^3 + 3s^2 + 9s + 10: order 3, the coefficients from the
// constant up; a real root and a complex pair.
inline const std::string kRootfindCubic = "3\n10\n9\n3\n2\n";

// timeresp on Y(s) = 1/(s + 1): one term, C(0) = 1 (999 ends the
// numerator), the pole a = 1 of order m = 1, no other real pole (999,0)
// and no complex pair (999,0); the question on the coefficients is next.
inline const std::string kTimerespOneLag = "1\n1\n999\n1,1\n999,0\n999,0\n";

// factmul on (s + 2)(s + 3): two linear factors, no quadratic factor.
inline const std::string kFactmulProduct = "2,1\n3,1\n999,0\n999,0\n";

}  // namespace splane
