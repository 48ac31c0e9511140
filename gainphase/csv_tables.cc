/*
 * Turns a computed sweep into export rows, choosing for each row where its dB value comes from.
 */
#include "gainphase/csv_tables.h"

#include <string>

namespace splane::gainphase {

CsvTable frequency_response_table(const GainPhaseSetup& setup, const ResponseTable& table) {
  CsvTable csv;
  csv.header = {"w", "gain", "gain_db", "phase_deg"};
  // Rows are numbered from 1, so rows[0] is not exported.
  for (int i = 1; i <= kResponseRows; ++i) {
    const ResponseRow& row = table.rows[i];
    // Stays empty in an even sweep when the gain is 0 or below, as it has no logarithm.
    std::string db;
    if (is_bode(setup)) {
      db = csv_number(row.gain.value());  // the sweep holds the gain in dB already
    } else if (row.plainGain > Real(0.0)) {
      db = csv_number(decibels(row.plainGain).value());
    }
    csv.rows.push_back(
        {csv_number(row.w.value()), csv_number(row.plainGain.value()), db, csv_number(row.phaseDeg.value())});
  }
  return csv;
}

}  // namespace splane::gainphase
