// The table rootfind exports: the roots as the table on the screen lists
// them, in the order found, a complex pair on two rows (real, imag).
#pragma once

#include "common/csv_file.h"
#include "rootfind/find_roots.h"

namespace splane::rootfind {

// No rows when the search failed, as the screen then shows no root.
CsvTable root_table(const RootSearch& search, Real order);

}  // namespace splane::rootfind
