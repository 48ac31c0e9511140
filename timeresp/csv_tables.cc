/*
 * Builds CSV tables from partial fractions and from the points of a plot, every Real passing
 * through one formatter. The fractions' table is handed to the console as a callback, while the
 * response table is returned to the caller. Source arrays are read from index 1.
 */
#include "timeresp/csv_tables.h"

#include <string>

namespace splane::timeresp {
namespace {

std::string number(Real value) { return csv_number(value.value()); }

}  // namespace

CsvTable partial_fraction_table(int termNumber, const Term& term, const PartialFractions& fractions, Real pi) {
  CsvTable table;
  table.header = {"term", "pole", "kind", "a", "w", "j", "power", "value", "magnitude", "angle_deg"};
  const std::string termText = std::to_string(termNumber);
  const int realCount = term.realCount;
  for (int k = 1; k <= realCount; ++k) {
    const int m = term.multiplicity(k);
    for (int j = 1; j <= m; ++j) {
      // Powers fall as j rises: with m = 3, j = 1, 2, 3 give powers 3, 2, 1.
      table.rows.push_back({termText, std::to_string(k), "real", number(term.realPoles[k].a), "", std::to_string(j),
                            std::to_string(m - j + 1), number(fractions.realCoef[k][j]), "", ""});
    }
  }
  for (int c = 1; c <= term.pairCount; ++c) {
    const ComplexPair& pair = term.complexPairs[c];
    // In degrees as the print-out works it out, with the run's pi.
    const Real angle = fractions.complexAngle[c] * Real(180.0) / pi;
    // Pairs are numbered on from the real poles: after two of these, the first pair is pole 3.
    // Empty cells keep the columns aligned with the header.
    table.rows.push_back({termText, std::to_string(realCount + c), "complex", number(pair.a), number(pair.w), "", "1",
                          "", number(fractions.complexMag[c]), number(angle)});
  }
  return table;
}

void export_partial_fractions(Console& console, const RunState& run, const Term& term,
                              const PartialFractions& fractions) {
  // Rounded first, as the cast alone would turn 2.9999 into 2.
  const int termNumber = static_cast<int>(round_half_even(run.termNumber));
  // The lambda holds references to locals and parameters, so it must not be run after this
  // function returns.
  console.export_table("partial fractions of term " + std::to_string(termNumber),
                       [&] { return partial_fraction_table(termNumber, term, fractions, run.pi); });
}

CsvTable time_response_table(const PlotRequest& request) {
  CsvTable table;
  table.header = {"t", "y"};
  // A count of 0 leaves the header alone.
  for (int n = 1; n <= request.count; ++n) table.rows.push_back({number(request.data.x[n]), number(request.data.y[n])});
  return table;
}

}  // namespace splane::timeresp
