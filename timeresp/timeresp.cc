#include "timeresp/timeresp.h"

#include "common/program_runner.h"
#include "timeresp/csv_tables.h"
#include "timeresp/partial_fractions.h"
#include "timeresp/run_state.h"
#include "timeresp/time_response.h"
#include "timeresp/y_entry.h"

namespace splane {

// A run takes the terms one after the other, each entered, expanded and
// added to the response before the next is entered; the repeat question
// after the plot starts a new run without the title.
int run_timeresp(Console& console) {
  using namespace timeresp;
  in_stage("title", [&] { show_title(console); });
  RunState run;
  do {
    in_stage("entry of Y(s)", [&] { start_run(console, run); });
    do {
      const Term term = in_stage("entry of Y(s)", [&] { return enter_term(console, run); });
      const PartialFractions fractions =
          in_stage("partial fractions", [&] { return compute_partial_fractions(term, run.pi); });
      export_partial_fractions(console, run, term, fractions);
      in_stage("partial fractions", [&] {
        if (wants_coefficients(console)) print_partial_fractions(console, term, fractions, run.pi);
      });
      if (!in_stage("time response", [&] { return time_stage(console, run, term, fractions); })) return kExitNormal;
    } while (run.termNumber < run.termCount);
  } while (in_stage("plot", [&] { return plot_stage(console, run); }));
  return kExitNormal;
}

}  // namespace splane
