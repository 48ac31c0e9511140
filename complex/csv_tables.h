// The table complex exports at each plot: the 200 points of the locus in
// the order of the frequency grid, each with the magnitude and the angle
// (between -90 and 270 degrees) that the data list shows for it
// (w, re, im, magnitude, angle_deg).
#pragma once

#include "common/csv_file.h"
#include "common/real.h"
#include "complex/locus.h"

namespace splane::complex {

// A magnitude or angle that cannot be worked out in single precision (the
// data list would stop there) is left empty.
CsvTable locus_table(const LocusTable& table, Real pi);

}  // namespace splane::complex
