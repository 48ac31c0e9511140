// The table gainphase exports at each plot: the 101 rows of the sweep,
// whatever the plot shows of them (w, gain, gain_db, phase_deg). The gain
// is K*|N|/|D| as computed; gain_db is 20*log10 of it, as the Bode sweep
// or the dB plot works it out, and empty where the gain is 0 or below.
#pragma once

#include "common/csv_file.h"
#include "gainphase/response.h"
#include "gainphase/t_entry.h"

namespace splane::gainphase {

CsvTable frequency_response_table(const GainPhaseSetup& setup, const ResponseTable& table);

}  // namespace splane::gainphase
