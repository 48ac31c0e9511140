/*
 * Runs one dialogue from title to result: the polynomial is entered once, searched for its roots,
 * and the outcome goes to the export and then the screen. The entry stays constant after it is
 * read, so all later steps work from the same order.
 */
#include "rootfind/rootfind.h"

#include "common/csv_file.h"
#include "common/program_runner.h"
#include "rootfind/csv_tables.h"
#include "rootfind/find_roots.h"
#include "rootfind/polynomial_entry.h"
#include "rootfind/root_table_output.h"

namespace splane::rootfind {
namespace {

void show_title(Console& console) {
  console.clear_screen();
  console.print_text("");
  console.print_text("      Roots of Polynomial");
  console.print_text("      ===================");
  console.print_text("");
  console.print_text("  P(s) = Cn*x^n + ......+ C1*x + Co");
  console.print_text("");
  console.print_text("   ");
}

EnteredPolynomial enter_polynomial(Console& console) {
  EnteredPolynomial entered;
  // The order must be set before the coefficients are read: order 2 asks for C 0, C 1 and C 2.
  entered.order = enter_order(console);
  console.print_text("   ");
  console.print_text("* Coef. from Constant");
  console.print_text("");
  read_coefficients(console, entered);
  console.print_text("   ");
  return entered;
}

}  // namespace
}  // namespace splane::rootfind

namespace splane {

int run_rootfind(Console& console) {
  using namespace rootfind;
  show_title(console);
  const EnteredPolynomial entered = in_stage("entry of the polynomial", [&] { return enter_polynomial(console); });
  // The stage name ends up in the stop message, as in "Overflow in root search".
  const RootSearch search = in_stage("root search", [&] { return find_roots(entered); });
  // A failed search has no result to keep.
  if (search.outcome != SearchOutcome::no_solution) {
    console.export_table("roots", [&] { return root_table(search, entered.order); });
  }
  // Also runs after a failed search, to print the message that replaces the table; the exit status
  // stays normal then.
  in_stage("output of the roots", [&] { print_roots(console, search, entered); });
  console.print_text("   ");
  return kExitNormal;
}

}  // namespace splane
