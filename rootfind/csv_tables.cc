/*
 * Formats the found roots as text rows, real part before imaginary part.
 */
#include "rootfind/csv_tables.h"

#include "rootfind/root_table_output.h"

namespace splane::rootfind {

CsvTable root_table(const RootSearch& search, Real order) {
  CsvTable table;
  table.header = {"real", "imag"};
  // A failed search can still hold roots, so roots.count would not do here.
  const int rows = printed_root_count(search, order);
  for (int i = 0; i < rows; ++i) {
    const RootEntry& root = search.roots.entries[i];
    table.rows.push_back({csv_number(root.realPart.value()), csv_number(root.imagPart.value())});
  }
  return table;
}

}  // namespace splane::rootfind
