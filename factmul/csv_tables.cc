/*
 * Lists the coefficients from index count - 1 down to 0, zeros included: 6, 5, 1 becomes the rows
 * 2,1 then 1,5 then 0,6.
 */
#include "factmul/csv_tables.h"

#include <string>

namespace splane::factmul {

CsvTable coefficient_table(const Polynomial& product) {
  CsvTable table;
  table.header = {"power", "coefficient"};
  for (int power = product.count - 1; power >= 0; --power) {
    table.rows.push_back({std::to_string(power), csv_number(product.coef[power].value())});
  }
  return table;
}

}  // namespace splane::factmul
