// The data list: the read-out the plot cursor prints at the left of the
// complex plane for the point under the marker: the gain, the frequency,
// and the magnitude and angle of G(jw).
#pragma once

#include "common/console.h"
#include "common/real.h"
#include "complex/locus.h"

namespace splane::complex {

// The magnitude of x + jy, sqrt(x^2 + y^2) in single precision.
Real data_list_magnitude(Real x, Real y);

// The angle of x + jy in degrees, between -90 and 270: atan(y/x), turned
// by 180 degrees in the left half-plane; on the imaginary axis 90 above
// the origin and -90 below it and at the origin itself.
Real data_list_angle(Real x, Real y, Real pi);

// Prints the list for row `index` of the table over the previous one.
void data_list(Console& console, const LocusSetup& setup, const LocusTable& table, int index, Real pi);

}  // namespace splane::complex
