#include "rootfind/root_table_output.h"

#include <algorithm>

namespace splane::rootfind {
namespace {

void print_table(Console& console, const RootTable& table, int rows) {
  console.blank_lines(3);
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

}  // namespace

void print_roots(Console& console, const RootSearch& search, Real order) {
  switch (search.outcome) {
    case SearchOutcome::no_solution: console.print_text(kNoSolution); return;
    case SearchOutcome::nothing_to_find:
      console.print_text(kLowerOrder, LineEnding::none);
      console.print_number(Real(double(search.roots.count)));
      if (search.roots.count > 0) print_table(console, search.roots, search.roots.count);
      return;
    case SearchOutcome::all_found:
      print_table(console, search.roots, std::min(search.roots.count, static_cast<int>(round_half_even(order))));
      return;
  }
}

}  // namespace splane::rootfind
