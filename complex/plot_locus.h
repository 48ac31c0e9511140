// The last stage of a pass: the title of the plot, the 200 points of the
// locus shown as dots in the complex plane with the data list at the
// cursor, and the redraw question.
#pragma once

#include <string>

#include "common/console.h"
#include "common/plot_display.h"
#include "common/real.h"
#include "complex/locus.h"

namespace splane::complex {

// The request for the complex plane: re across, im up, both ranges
// searched with their margins, the data list as the read-out, the redraw
// question at the end.
PlotRequest locus_plot_request(const LocusSetup& setup, const LocusTable& table, std::string title, Real pi);

// True when a redraw was asked for.
bool plot_locus(Console& console, const LocusSetup& setup, const LocusTable& table, Real pi);

}  // namespace splane::complex
