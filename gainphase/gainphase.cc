#include "gainphase/gainphase.h"

#include "common/program_runner.h"
#include "gainphase/plot_choice.h"
#include "gainphase/response.h"
#include "gainphase/t_entry.h"

namespace splane {

// One run is a chain of passes: the polynomials once (again after an "N" at
// the check), then per pass the sweep, the response and the plot; a redraw
// keeps the polynomials and asks the sweep anew.
int run_gainphase(Console& console) {
  using namespace gainphase;
  const Real pi = in_stage("title", [&] { return show_title(console); });
  GainPhaseSetup setup;
  in_stage("polynomial entry", [&] { enter_polynomials(console, setup); });
  for (;;) {
    while (!in_stage("sweep entry", [&] { return enter_sweep(console, setup); })) {
      in_stage("polynomial entry", [&] { enter_polynomials(console, setup); });
    }
    const ResponseTable table =
        in_stage("gain and phase computation", [&] { return compute_response(console, setup, pi); });
    if (!in_stage("plot choice", [&] { return choose_and_plot(console, setup, table); })) return kExitNormal;
  }
}

}  // namespace splane
