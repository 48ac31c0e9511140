#include "complex/csv_tables.h"

#include <string>

#include "complex/data_list.h"

namespace splane::complex {
namespace {

// The value as a field, or an empty field where working it out fails.
template <typename Compute>
std::string field_or_empty(Compute compute) {
  try {
    return csv_number(compute().value());
  } catch (const FailureStop&) {
    return "";
  }
}

}  // namespace

CsvTable locus_table(const LocusTable& table, Real pi) {
  CsvTable csv;
  csv.header = {"w", "re", "im", "magnitude", "angle_deg"};
  for (int i = 1; i <= kLocusRows; ++i) {
    const LocusRow& row = table.rows[i];
    csv.rows.push_back({csv_number(row.w.value()), csv_number(row.re.value()), csv_number(row.im.value()),
                        field_or_empty([&] { return data_list_magnitude(row.re, row.im); }),
                        field_or_empty([&] { return data_list_angle(row.re, row.im, pi); })});
  }
  return csv;
}

}  // namespace splane::complex
