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

int printed_root_count(const RootSearch& search, Real order) {
  switch (search.outcome) {
    case SearchOutcome::no_solution: return 0;
    case SearchOutcome::nothing_to_find: return search.roots.count;
    case SearchOutcome::all_found: return std::min(search.roots.count, static_cast<int>(round_half_even(order)));
  }
  return 0;
}

void print_roots(Console& console, const RootSearch& search, Real order) {
  switch (search.outcome) {
    case SearchOutcome::no_solution: console.print_text(kNoSolution); return;
    case SearchOutcome::nothing_to_find:
      console.print_text(kLowerOrder, LineEnding::none);
      console.print_number(Real(double(search.roots.count)));
      if (search.roots.count > 0) print_table(console, search.roots, printed_root_count(search, order));
      return;
    case SearchOutcome::all_found: print_table(console, search.roots, printed_root_count(search, order)); return;
  }
}

}  // namespace splane::rootfind
