// The frequency response table: T(jw) = K*N(jw)/D(jw) at the 101
// frequencies of the sweep, as gain (in dB over a Bode sweep) and phase in
// degrees.
#pragma once

#include <array>

#include "common/console.h"
#include "common/real.h"
#include "common/transfer_function.h"
#include "gainphase/t_entry.h"

namespace splane::gainphase {

inline constexpr int kResponseRows = 101;

struct ResponseRow {
  Real w;          // rad/s
  Real gain;       // K*|N|/|D|; 20*log10 of it over a Bode sweep
  Real phaseDeg;   // phase of N minus phase of D, not unwrapped
  Real plainGain;  // K*|N|/|D|, kept also where gain holds its dB
};

struct ResponseTable {
  std::array<ResponseRow, kResponseRows + 1> rows{};  // rows 1 to 101; row 0 is never used
};

// A gain in dB, 20*log10 of it; "Illegal function call" for a gain <= 0.
Real decibels(Real gain);

// The frequency of row i: wMin * 10^((i-1)*step) over a Bode sweep,
// (i-1)*step + wMin otherwise.
Real sweep_frequency(const GainPhaseSetup& setup, int row);

// One row at frequency w, before the dB of a Bode sweep.
ResponseRow response_at(const GainPhaseSetup& setup, Real w, const JwBasis& basis);

// Announces the computation, fills every row and sounds the tone.
ResponseTable compute_response(Console& console, const GainPhaseSetup& setup, Real pi);

}  // namespace splane::gainphase
