#include "factmul/csv_tables.h"

#include <string>

namespace splane::factmul {

CsvTable coefficient_table(const PolyWork& product) {
  CsvTable table;
  table.header = {"power", "coefficient"};
  const int n = product.size();
  for (int power = n - 1; power >= 0; --power) {
    table.rows.push_back({std::to_string(power), csv_number(product.coef[power + 1].value())});
  }
  return table;
}

}  // namespace splane::factmul
