// colpick: copies two columns of a data file of 100 rows into a new
// two-column data file, the independent variable first.
#pragma once

#include "common/console.h"

namespace splane {

int run_colpick(Console& console);

}  // namespace splane
