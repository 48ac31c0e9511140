// complex: the frequency locus of G(s) = K*N(s)/D(s), the values G(jw) at
// 200 logarithmically spaced frequencies plotted in the complex plane, with
// a read-out of frequency, magnitude and angle at the cursor.
#pragma once

#include "common/console.h"

namespace splane {

int run_complex(Console& console);

}  // namespace splane
