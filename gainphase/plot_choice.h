// The last stage of every pass: gain or phase, the gain in dB or not, the
// title, and the framed plot of the 101 points against frequency with its
// "w = " read-out and the redraw question.
#pragma once

#include <string>

#include "common/console.h"
#include "common/plot_display.h"
#include "gainphase/response.h"
#include "gainphase/t_entry.h"

namespace splane::gainphase {

// Made anew on every pass, so no choice carries over into the next plot.
struct PlotChoice {
  std::string quantityAnswer;  // "g" folded to "G"
  bool inDb = false;
  std::string title;
};

// The gain/phase question and, for the gain over an evenly spaced "N"
// sweep, the dB question.
PlotChoice ask_quantity(Console& console, const GainPhaseSetup& setup);

bool plots_phase(const PlotChoice& choice);

// x is the frequency of each row, y the plotted column; the gain of an "N"
// sweep chosen in dB becomes 20*log10 of it here.
PlotData plot_data(const GainPhaseSetup& setup, const ResponseTable& table, const PlotChoice& choice);

std::string ask_title(Console& console);

PlotRequest make_plot_request(const GainPhaseSetup& setup, const PlotChoice& choice, const PlotData& data);

// Asks, plots and returns true when a redraw is wanted.
bool choose_and_plot(Console& console, const GainPhaseSetup& setup, const ResponseTable& table);

}  // namespace splane::gainphase
