/*
 * Turns a computed sweep into a plot: choose_and_plot asks for the quantity, picks the matching
 * column, asks for the title, fills in the plot request and shows it. The answers travel in a
 * PlotChoice that is built anew for each call. Whether the gain is already in dB depends on the
 * sweep, so the setup goes along with the choice through these steps.
 */
#include "gainphase/plot_choice.h"

#include "common/csv_file.h"
#include "common/loop_landmarks.h"
#include "common/loop_margins.h"
#include "common/program_runner.h"
#include "gainphase/csv_tables.h"

namespace splane::gainphase {
namespace {

// Answers other than "G", "P" and "p" fall through to the plain gain label, as plot_data gives
// them the gain column.
std::string y_label(const PlotChoice& choice) {
  if (choice.quantityAnswer == "G" && choice.inDb) return " Gain in dB";
  if (plots_phase(choice)) return " Phase in deg.";
  return " Gain";
}

// The frequencies of the sweep's rows; a Bode sweep is even in log10 w.
PlottedAxis plotted_frequencies(const GainPhaseSetup& setup, const ResponseTable& table) {
  PlottedAxis axis;
  axis.logarithmic = is_bode(setup);
  // The rows are numbered from 1, but the vector starts at 0, so row i ends up at values[i - 1].
  for (int i = 1; i <= kResponseRows; ++i) axis.values.push_back(table.rows[i].w.value());
  return axis;
}

}  // namespace

PlotChoice ask_quantity(Console& console, const GainPhaseSetup& setup) {
  console.print_text("");
  console.print_text("");
  PlotChoice choice;
  choice.quantityAnswer = console.input_text("* (G)ain or (P)hase Plot : ");
  // Later tests compare with "G" alone, so the fold has to happen here. A "p" stays as typed and
  // is handled by plots_phase.
  if (choice.quantityAnswer == "g") choice.quantityAnswer = "G";
  if (choice.quantityAnswer != "G") return choice;
  if (is_bode(setup)) {
    choice.inDb = true;  // the gain column of a Bode sweep already holds dB
  } else if (setup.sweepAnswer == "N") {
    console.print_text("");
    console.print_text("");
    const std::string scale = console.input_text("   (N)ormal or (d)B : ");
    // Just the single letters choose dB; "dB" typed in full or an empty line leaves the gain
    // plain.
    choice.inDb = scale == "d" || scale == "D";
  }
  return choice;
}

bool plots_phase(const PlotChoice& choice) { return choice.quantityAnswer == "P" || choice.quantityAnswer == "p"; }

PlotData plot_data(const GainPhaseSetup& setup, const ResponseTable& table, const PlotChoice& choice) {
  // A Bode gain must not be converted twice: -3.01 dB would go into a logarithm and stop the run.
  const bool convert_to_db = choice.inDb && !is_bode(setup);
  PlotData data;
  for (int i = 1; i <= kResponseRows; ++i) {
    const ResponseRow& row = table.rows[i];
    data.x[i] = row.w;
    data.y[i] = plots_phase(choice) ? row.phaseDeg : row.gain;
    // A gain of 10 becomes 20 dB. A gain of zero or below stops the pass here, before the title is
    // asked.
    if (convert_to_db) data.y[i] = decibels(data.y[i]);
  }
  return data;
}

std::string ask_title(Console& console) {
  console.print_text("");
  console.tone(450, Real(8.0));
  console.print_text("");
  std::string title = console.input_text(" Title of Plot : ");
  console.print_text("");
  return title;
}

PlotRequest make_plot_request(const GainPhaseSetup& setup, const PlotChoice& choice, const PlotData& data) {
  PlotRequest request;
  request.style = PlotStyle::framed;
  request.data = data;
  request.count = kResponseRows;
  // The title and both labels are filled in below, so the plot need not ask for them.
  request.askTitles = false;
  request.title = choice.title;
  request.xLabel = " w in rad./sec";
  request.yLabel = y_label(choice);
  request.xGiven = true;
  // The axis runs between the sweep limits and not between the extremes of the data; a Bode plot
  // shows them as its labels although its points are placed by number.
  request.xGivenLow = setup.wMin;
  request.xGivenHigh = setup.wMax;
  request.indexAsX = is_bode(setup);  // the Bode grid is even in log10 w, so the point number is a log axis
  request.xReadLabel = "w = ";
  request.endQuestion = EndQuestion::redraw;
  return request;
}

bool choose_and_plot(Console& console, const GainPhaseSetup& setup, const ResponseTable& table) {
  PlotChoice choice = ask_quantity(console, setup);
  const PlotData data = plot_data(setup, table, choice);
  choice.title = ask_title(console);
  PlotRequest request = make_plot_request(setup, choice, data);
  // Setup and table are captured by value, so the function keeps its own copies and does not
  // depend on the caller's objects.
  console.export_plot_table("frequency response", [setup, table] { return frequency_response_table(setup, table); });
  return in_stage("plot display", [&] {
    // From the entered coefficients, not from the 101 rows of the sweep.
    const LoopGain loop = loop_gain(setup.CN, setup.CD, setup.gainK);
    // The frequencies are gathered now, while the loop figures are worked out when the function is
    // called. Both captures are copies, so it holds no reference to this call's variables.
    request.landmarks = [loop, frequencies = plotted_frequencies(setup, table)] {
      return loop_landmarks(loop_figures(loop), frequencies, false);
    };
    console.export_plot_landmarks("landmarks of the frequency response",
                                  [loop] { return loop_figures_table(loop_figures(loop), false); });
    return show_plot(console, request);
  });
}

}  // namespace splane::gainphase
