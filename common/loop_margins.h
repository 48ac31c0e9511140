// The answers read off a Bode plot or a frequency locus of the loop
// L(s) = K*N(s)/D(s), computed in double precision from the entered
// coefficients rather than from the plotted points: every gain crossover
// with its phase and delay margins, every phase crossover with its gain
// margin, the resonance peak, the point of the locus nearest -1, and the
// closed-loop poles under unity negative feedback.
//
// With x = w^2 the crossings are the positive roots of polynomials in x:
//   |L(jw)| = 1        where K^2 |N(jw)|^2 - |D(jw)|^2 = 0,
//   L(jw) real         where Im(N(jw) D(-jw)) / w = 0,
// so every crossing is found, tangential ones included. A figure that does
// not exist is absent (an empty list or no value), never a huge or tiny
// number standing in for "none".
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "common/csv_file.h"
#include "common/polynomial.h"
#include "common/polynomial_roots.h"
#include "common/real.h"

namespace splane {

struct LoopGain {
  RealCoefficients numerator;    // N(s), from the constant term
  RealCoefficients denominator;  // D(s), from the constant term
  double gain = 1;               // K
};

// The loop as gainphase and complex hold it.
LoopGain loop_gain(const Polynomial& numerator, const Polynomial& denominator, Real gain);

std::complex<double> loop_value(const LoopGain& loop, double w);  // L(jw)

struct GainCrossover {
  double frequency = 0;               // rad/s, |L| = 1 there
  double phaseMarginDeg = 0;          // 180 + angle of L, in (-180, 180]
  std::optional<double> delayMargin;  // phase margin in rad / w, where it is positive
};

struct PhaseCrossover {
  double frequency = 0;     // rad/s, L real and negative there; 0 for a negative static gain
  double gainMargin = 0;    // 1/|L|
  double gainMarginDb = 0;  // -20 log10 |L|
};

struct ResonancePeak {
  double frequency = 0;
  double magnitude = 0;  // |L|
};

enum class LocusPlace {
  at_frequency,     // at `frequency`
  as_w_falls_to_0,  // approached as w falls to 0
  as_w_grows_without_bound,
};

struct NearestToMinusOne {
  LocusPlace place = LocusPlace::at_frequency;
  double frequency = 0;  // for at_frequency; 0 otherwise
  double distance = 0;   // |1 + L|, the inverse of the sensitivity peak
};

struct ClosedLoopPoles {
  std::vector<std::complex<double>> poles;  // roots of D(s) + K*N(s)
  int rightHalfPlane = 0;
  int onImaginaryAxis = 0;
};

struct LoopFigures {
  bool defined = false;                         // false for a zero denominator
  bool unitGainEverywhere = false;              // |L(jw)| = 1 at every w: no isolated gain crossover
  bool realEverywhere = false;                  // L(jw) real at every w (and not 0): no isolated phase crossover
  std::vector<GainCrossover> gainCrossovers;    // increasing frequency
  std::vector<PhaseCrossover> phaseCrossovers;  // increasing frequency, w = 0 included
  std::optional<ResonancePeak> peak;            // highest local maximum of |L| at w > 0
  std::optional<NearestToMinusOne> nearestToMinusOne;
  std::optional<ClosedLoopPoles> closedLoop;  // none when D + K*N is the zero polynomial
};

LoopFigures loop_figures(const LoopGain& loop);

// "stable", "2 poles in the right half-plane", "1 pole on the imaginary axis"
// and the like; "no closed loop" where D + K*N vanishes.
std::string closed_loop_verdict(const LoopFigures& figures);

// The landmarks as a table (landmark, frequency, value, unit), one row a
// figure; a figure that does not exist has an empty frequency and value.
// The nearest point to -1 is listed for the locus only.
CsvTable loop_figures_table(const LoopFigures& figures, bool withLocus);

}  // namespace splane
