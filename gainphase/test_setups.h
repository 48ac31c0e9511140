// Setups for the gainphase tests: the sweep answer and range of a pass,
// the polynomials left empty.
#pragma once

#include "common/real.h"
#include "gainphase/t_entry.h"

namespace splane::gainphase {

inline GainPhaseSetup sweep_setup(const char* kind, double wMin = 0.1, double wMax = 1000) {
  GainPhaseSetup setup;
  setup.sweepAnswer = kind;
  setup.wMin = Real(wMin);
  setup.wMax = Real(wMax);
  return setup;
}

}  // namespace splane::gainphase
