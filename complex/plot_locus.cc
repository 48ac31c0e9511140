/*
 * Asks for the title, turns the locus into a plot request and shows it, returning the answer to
 * the redraw question. The exports and the landmarks are handed over as closures before the plot
 * is shown. These closures hold copies of what they need, so they do not depend on the caller's
 * records.
 */
#include "complex/plot_locus.h"

#include <utility>

#include "common/csv_file.h"
#include "common/loop_landmarks.h"
#include "common/loop_margins.h"
#include "complex/csv_tables.h"
#include "complex/data_list.h"

namespace splane::complex {
namespace {

// The frequencies of the locus's rows, on their logarithmic grid.
PlottedAxis plotted_frequencies(const LocusTable& table) {
  PlottedAxis axis;
  axis.logarithmic = true;
  // The list counts from 0, so row 1 of the table becomes values[0].
  for (int i = 1; i <= kLocusRows; ++i) axis.values.push_back(table.rows[i].w.value());
  return axis;
}

}  // namespace

PlotRequest locus_plot_request(const LocusSetup& setup, const LocusTable& table, std::string title, Real pi) {
  PlotRequest request;
  request.style = PlotStyle::complex_plane;
  // The plot data are filled from index 1 like the table, leaving element 0 alone, and the
  // read-out below uses its index directly as a row number.
  for (int i = 1; i <= kLocusRows; ++i) {
    request.data.x[i] = table.rows[i].re;
    request.data.y[i] = table.rows[i].im;
  }
  request.count = kLocusRows;
  request.askTitles = false;
  request.title = std::move(title);
  request.xGiven = false;
  request.indexAsX = false;
  // The read-out holds copies of the records, so the request stands on its own.
  request.readout = [setup, table, pi](Console& console, int index) { data_list(console, setup, table, index, pi); };
  request.endQuestion = EndQuestion::redraw;
  return request;
}

bool plot_locus(Console& console, const LocusSetup& setup, const LocusTable& table, Real pi) {
  console.tone(350, Real(5.0));
  console.print_text("");
  console.print_text("");
  std::string title = console.input_text(" Title         : ");
  console.tone(350, Real(7.0));
  PlotRequest request = locus_plot_request(setup, table, std::move(title), pi);
  console.export_plot_table("locus", [table, pi] { return locus_table(table, pi); });
  // From the entered coefficients, not from the 200 points of the locus.
  const LoopGain loop = loop_gain(setup.CN, setup.CD, setup.gainK);
  // The frequencies are collected now, while the loop figures are worked out when the closure is
  // called.
  request.landmarks = [loop, frequencies = plotted_frequencies(table)] {
    return loop_landmarks(loop_figures(loop), frequencies, true);
  };
  console.export_plot_landmarks("landmarks of the locus",
                                [loop] { return loop_figures_table(loop_figures(loop), true); });
  return show_plot(console, request);
}

}  // namespace splane::complex
