/*
 * Fills LocusSetup from the console in two steps that are called separately. enter_polynomials can
 * be repeated until input_confirmed accepts, and enter_range runs once per plot, changing gain,
 * limits and step but leaving the polynomials as they are.
 */
#include "complex/g_entry.h"

#include <string>

#include "common/transfer_function.h"

namespace splane::complex {

Real show_title(Console& console) {
  console.clear_screen();
  const Real pi = single_precision_pi();
  console.blank_lines(2);
  console.print_text("           ****************************");
  console.print_text("           *     Complex Plot         *");
  console.print_text("           ****************************");
  console.blank_lines(1);
  console.print_text("              G(s)=K*N(s)/D(s)");
  console.blank_lines(2);
  return pi;
}

void enter_polynomials(Console& console, LocusSetup& setup) {
  const Real orderN = ask_order(console, "* Order of N(s) : ");
  console.blank_lines(1);
  const Real orderD = ask_order(console, "* Order of D(s) : ");
  console.blank_lines(1);
  console.print_text("* Coef. of N(s) from Constant *");
  console.blank_lines(1);
  setup.CN = enter_coefficients(console, "   CN(", orderN);
  console.blank_lines(1);
  console.print_text("* Coef. of D(s) from Constant *");
  console.blank_lines(1);
  setup.CD = enter_coefficients(console, "   CD(", orderD);
  console.blank_lines(2);
}

bool input_confirmed(Console& console) {
  const std::string answer = console.input_text("* Check Input : Type N if error ");
  // Only the exact single letter rejects; an empty answer or "no" confirms.
  return answer != "N" && answer != "n";
}

// 0.001 itself is replaced, while 0.002 is kept.
Real lowest_frequency(Real typed) { return typed > Real(0.001) ? typed : Real(0.01); }

// A negative value passes through here and is stopped by the logarithm in grid_step.
Real highest_frequency(Real typed) { return typed == Real(0.0) ? Real(100.0) : typed; }

Real grid_step(Real wMin, Real wMax) {
  const Real ratio = wMax / wMin;
  // A highest frequency below the lowest gives a negative step and so a downward grid: 0.5/2 gives
  // ln(0.25)/200, about -0.0069.
  return ln(ratio) / Real(200.0);
}

void enter_range(Console& console, LocusSetup& setup) {
  console.tone(300, Real(5.0));
  console.blank_lines(3);
  setup.gainK = console.input_real("* Gain K : ");
  console.blank_lines(2);
  setup.wMin = lowest_frequency(console.input_real("* Min. Freq. : "));
  console.blank_lines(1);
  setup.wMax = highest_frequency(console.input_real("* Max. Freq. : "));
  // Needs both limits after their replacement. It comes before the second tone, so a range that
  // fails never announces the computation.
  setup.step = grid_step(setup.wMin, setup.wMax);
  console.blank_lines(1);
  console.tone(250, Real(5.0));
  console.blank_lines(1);
  console.print_text("*** Computing Data ***");
  console.blank_lines(1);
}

}  // namespace splane::complex
