// The table factmul exports: the coefficients of the product from the
// highest power down, as the screen shows them (power, coefficient).
#pragma once

#include "common/csv_file.h"
#include "common/polynomial.h"

namespace splane::factmul {

CsvTable coefficient_table(const Polynomial& product);

}  // namespace splane::factmul
