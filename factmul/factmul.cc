/*
 * Runs the whole dialogue, from the title to the printed result. The two entry steps fill one
 * FactorLists, the expansion turns it into a single Polynomial, and the exported table and the
 * screen output both read that same product. The linear list must be complete before the quadratic
 * one starts, because its factors already count towards the size limit there.
 */
#include "factmul/factmul.h"

#include "common/csv_file.h"
#include "common/program_runner.h"
#include "factmul/csv_tables.h"
#include "factmul/expand_factors.h"
#include "factmul/factor_entry.h"
#include "factmul/product_output.h"

namespace splane::factmul {
namespace {

void show_title(Console& console) {
  console.clear_screen();
  console.blank_lines(3);
  console.print_text("    Converting from Factored Form to Poly'al Form");
  console.print_text("    =============================================");
  console.blank_lines(3);
}

void ask_linear_factors(Console& console, FactorLists& lists) {
  console.tone(350, Real(5.0));
  console.print_text("  *  Enter  (s + a)^m  Terms ");
  console.print_text("     End with  999,*");
  console.print_text("");
  enter_linear_factors(console, lists);
}

void ask_quadratic_factors(Console& console, FactorLists& lists) {
  console.print_text("");
  console.tone(400, Real(5.0));
  console.print_text("");
  console.print_text("  *  Enter (s^2 + a*s +b)  Terms ");
  console.print_text("     End with  999,* ");
  console.print_text("");
  enter_quadratic_factors(console, lists);
  console.print_text("   ");
}

void show_product(Console& console, const Polynomial& product) {
  console.print_text("");
  console.tone(350, Real(5.0));
  print_order(console, product);
  console.print_text("   ");
  print_polynomial(console, product);
  console.print_text("   ");
  console.print_text("   ");
}

}  // namespace
}  // namespace splane::factmul

namespace splane {

int run_factmul(Console& console) {
  using namespace factmul;
  show_title(console);
  // Both counts start at 0, so two lists ended at once expand to the constant 1, of order 0.
  FactorLists lists;
  in_stage("entry of the linear factors", [&] { ask_linear_factors(console, lists); });
  in_stage("entry of the quadratic factors", [&] { ask_quadratic_factors(console, lists); });
  // The stage name becomes part of the message when a step fails: a = 1e20 with m = 2 needs 1e40,
  // beyond single precision, and the run stops with "Overflow in expansion of the factors".
  const Polynomial product = in_stage("expansion of the factors", [&] { return expand_factors(lists); });
  console.export_table("coefficients", [&] { return coefficient_table(product); });
  in_stage("output of the polynomial", [&] { show_product(console, product); });
  return kExitNormal;
}

}  // namespace splane
