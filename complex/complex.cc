/*
 * Runs the dialogue from title to exit. The polynomials are entered once and stay in setup, while
 * each pass asks gain and range again, computes a new table and plots it, until the plot returns
 * no wish to redraw.
 */
#include "complex/complex.h"

#include "common/program_runner.h"
#include "complex/g_entry.h"
#include "complex/locus.h"
#include "complex/plot_locus.h"

namespace splane {

int run_complex(Console& console) {
  using namespace complex;
  const Real pi = in_stage("start", [&] { return show_title(console); });
  LocusSetup setup;
  in_stage("entry of G(s)", [&] {
    do {
      enter_polynomials(console, setup);
    } while (!input_confirmed(console));
  });
  for (;;) {
    in_stage("frequency range", [&] { enter_range(console, setup); });
    const LocusTable table = in_stage("computing G(jw)", [&] { return compute_locus(setup, pi); });
    const bool redraw = in_stage("complex-plane plot", [&] { return plot_locus(console, setup, table, pi); });
    if (!redraw) return kExitNormal;
  }
}

}  // namespace splane
