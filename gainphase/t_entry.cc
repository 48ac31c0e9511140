/*
 * Puts the questions on a Console and collects the answers in one GainPhaseSetup.
 * enter_polynomials writes only CN and CD, and enter_sweep only the sweep fields, so the sweep can
 * be asked again without losing the polynomials. The order of prints, blank lines and tones is
 * checked exactly by the tests.
 */
#include "gainphase/t_entry.h"

#include <cmath>

namespace splane::gainphase {
namespace {

void question_tone(Console& console) { console.tone(400, Real(7.0)); }

// "b" and "n" count as "B" and "N"; any other answer stays as typed.
std::string fold_sweep_answer(const std::string& answer) {
  if (answer == "b") return "B";
  if (answer == "n") return "N";
  return answer;
}

}  // namespace

bool is_bode(const GainPhaseSetup& setup) { return setup.sweepAnswer == "B"; }

Real show_title(Console& console) {
  console.clear_screen();
  const Real pi = single_precision_pi();
  console.blank_lines();
  console.blank_lines();
  console.print_text("           ******************************");
  console.print_text("           *   Frequency Response Plot  *");
  console.print_text("           ******************************");
  console.blank_lines();
  console.print_text("                 T(s)=K*N(s)/D(s)");
  console.blank_lines();
  console.blank_lines();
  question_tone(console);
  return pi;
}

void enter_polynomials(Console& console, GainPhaseSetup& setup) {
  // Both orders are asked before either coefficient list, so typed input runs order, order, CN,
  // CD.
  const Real orderN = ask_order(console, "* Order of N(s) : ");
  console.blank_lines();
  const Real orderD = ask_order(console, "* Order of D(s) : ");
  console.blank_lines();
  question_tone(console);
  console.print_text("* Coef. of N(s) from Constant *");
  console.blank_lines();
  setup.CN = enter_coefficients(console, "   CN(", orderN);
  console.blank_lines();
  question_tone(console);
  console.print_text("* Coef. of D(s) from Constant *");
  console.blank_lines();
  setup.CD = enter_coefficients(console, "   CD(", orderD);
  console.blank_lines();
}

// The division runs in double and is rounded to Real once.
Real common_log(Real x) { return Real(double(ln(x).value()) / std::log(10.0)); }

Real sweep_step(const GainPhaseSetup& setup) {
  if (is_bode(setup)) {
    // From 1 to 1000 the ratio is 1000, its log10 is 3 and the step 0.03. A ratio not above zero
    // stops in common_log.
    const Real ratio = setup.wMax / setup.wMin;
    return common_log(ratio) / Real(100.0);
  }
  return (setup.wMax - setup.wMin) / Real(100.0);
}

bool enter_sweep(Console& console, GainPhaseSetup& setup) {
  question_tone(console);
  console.blank_lines();
  // Folded before it is stored, because is_bode compares with "B" exactly.
  setup.sweepAnswer = fold_sweep_answer(console.input_text("* (N)ormal or (B)ode Plot : "));
  console.blank_lines();
  setup.gainK = console.input_real(" * Gain K : ");
  console.blank_lines();
  setup.wMin = console.input_real(" * Min. Freq. (rad/sec) : ");
  if (setup.wMin == Real(0.0)) setup.wMin = Real(0.01);
  console.blank_lines();
  setup.wMax = console.input_real(" * Max. Freq. (rad/sec) : ");
  if (setup.wMax == Real(0.0)) setup.wMax = Real(100.0);
  console.blank_lines();
  // Comes after both zero replacements, so a typed minimum of 0 never becomes the divisor of the
  // ratio.
  setup.step = sweep_step(setup);
  console.blank_lines();
  console.tone(400, Real(7.0));
  console.tone(450, Real(7.0));
  console.tone(400, Real(8.0));
  const std::string check = console.input_text("* Check Input : Type N if error :: ");
  console.blank_lines();
  // This answer is not folded: "n" goes on.
  return check != "N";
}

}  // namespace splane::gainphase
