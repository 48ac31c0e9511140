/*
 * Turns the outcome of a search into screen text. print_roots picks a message, a table or both; a
 * table goes out first and is then checked against the entered coefficients, with a line below it
 * when the discrepancy passes the limit. Printing and check use the same row count, so the figure
 * speaks of the roots shown.
 */
#include "rootfind/root_table_output.h"

#include <algorithm>
#include <cmath>

#include "rootfind/root_check.h"

namespace splane::rootfind {
namespace {

void print_table(Console& console, const RootTable& table, int rows) {
  console.blank_lines(3);
  // The tone belongs to the table, so an outcome without one stays silent.
  console.tone(250, Real(6.0));
  console.print_text("  * Roots of Polynomial *");
  console.print_text("");
  console.print_text("      REAL       IMAG.");
  console.print_text("   ");
  for (int i = 0; i < rows; ++i) {
    console.print_text("   ", LineEnding::none);
    console.print_number(table.entries[i].realPart, LineEnding::next_zone);
    console.print_number(table.entries[i].imagPart, LineEnding::none);
    console.print_text("");
  }
  console.print_text("   ");
}

// Roots that miss by this many per cent fit nothing; a larger figure says
// no more and is shown as this one, which also keeps it within single
// precision.
constexpr double kLargestShownPercent = 1e30;

// Two significant digits are all the figure says.
Real percent_shown(double discrepancy) {
  const double percent = 100.0 * discrepancy;
  // Written as a negation so that a NaN, which fails the comparison, ends here too.
  if (!(percent < kLargestShownPercent)) return Real(kLargestShownPercent);
  // For 37.12 the unit is 1 and 37 is shown; for 1034 it is 100, giving 1000. Discrepancies within
  // the limit never get here, so the logarithm is not taken of 0.
  const double unit = std::pow(10.0, std::floor(std::log10(percent)) - 1.0);
  return Real(std::round(percent / unit) * unit);
}

void print_checked_table(Console& console, const EnteredPolynomial& entered, const RootTable& table, int rows) {
  print_table(console, table, rows);
  const double discrepancy = coefficient_discrepancy(entered, table, rows);
  if (discrepancy <= kDiscrepancyLimit) return;
  console.print_text(kInaccurate, LineEnding::none);
  console.print_number(percent_shown(discrepancy), LineEnding::none);
  console.print_text("%");
}

}  // namespace

int printed_root_count(const RootSearch& search, Real order) {
  switch (search.outcome) {
    case SearchOutcome::no_solution: return 0;
    case SearchOutcome::nothing_to_find: return search.roots.count;
    // The smaller count keeps the table loop within the roots found.
    case SearchOutcome::all_found: return std::min(search.roots.count, static_cast<int>(round_half_even(order)));
  }
  return 0;
}

void print_roots(Console& console, const RootSearch& search, const EnteredPolynomial& entered) {
  switch (search.outcome) {
    case SearchOutcome::no_solution: console.print_text(kNoSolution); return;
    case SearchOutcome::nothing_to_find:
      console.print_text(kLowerOrder, LineEnding::none);
      console.print_number(Real(double(search.roots.count)));
      // A constant, such as 7 + 0s, has order 0 and no roots: the message stands alone.
      if (search.roots.count > 0) print_checked_table(console, entered, search.roots, search.roots.count);
      return;
    case SearchOutcome::all_found:
      print_checked_table(console, entered, search.roots, printed_root_count(search, entered.order));
      return;
  }
}

}  // namespace splane::rootfind
