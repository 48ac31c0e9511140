#include "gainphase/t_entry.h"

#include <cmath>

namespace splane::gainphase {
namespace {

void empty_line(Console& console) { console.print_text(""); }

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
  const Real pi = Real(4.0) * atan(Real(1.0));
  empty_line(console);
  empty_line(console);
  console.print_text("           ******************************");
  console.print_text("           *   Frequency Response Plot  *");
  console.print_text("           ******************************");
  empty_line(console);
  console.print_text("                 T(s)=K*N(s)/D(s)");
  empty_line(console);
  empty_line(console);
  question_tone(console);
  return pi;
}

void enter_polynomials(Console& console, GainPhaseSetup& setup) {
  setup.orderN = ask_order(console, "* Order of N(s) : ");
  empty_line(console);
  setup.orderD = ask_order(console, "* Order of D(s) : ");
  empty_line(console);
  question_tone(console);
  console.print_text("* Coef. of N(s) from Constant *");
  empty_line(console);
  enter_coefficients(console, "   CN(", setup.orderN, setup.CN);
  empty_line(console);
  question_tone(console);
  console.print_text("* Coef. of D(s) from Constant *");
  empty_line(console);
  enter_coefficients(console, "   CD(", setup.orderD, setup.CD);
  empty_line(console);
}

Real common_log(Real x) { return Real(double(ln(x).value()) / std::log(10.0)); }

Real sweep_step(const GainPhaseSetup& setup) {
  if (is_bode(setup)) {
    const Real ratio = setup.wMax / setup.wMin;
    return common_log(ratio) / Real(100.0);
  }
  return (setup.wMax - setup.wMin) / Real(100.0);
}

bool enter_sweep(Console& console, GainPhaseSetup& setup) {
  question_tone(console);
  empty_line(console);
  setup.sweepAnswer = fold_sweep_answer(console.input_text("* (N)ormal or (B)ode Plot : "));
  empty_line(console);
  setup.gainK = console.input_real(" * Gain K : ");
  empty_line(console);
  setup.wMin = console.input_real(" * Min. Freq. (rad/sec) : ");
  if (setup.wMin == Real(0.0)) setup.wMin = Real(0.01);
  empty_line(console);
  setup.wMax = console.input_real(" * Max. Freq. (rad/sec) : ");
  if (setup.wMax == Real(0.0)) setup.wMax = Real(100.0);
  empty_line(console);
  setup.step = sweep_step(setup);
  empty_line(console);
  console.tone(400, Real(7.0));
  console.tone(450, Real(7.0));
  console.tone(400, Real(8.0));
  const std::string check = console.input_text("* Check Input : Type N if error :: ");
  empty_line(console);
  return check != "N";
}

}  // namespace splane::gainphase
