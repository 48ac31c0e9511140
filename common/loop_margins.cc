#include "common/loop_margins.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace splane {
namespace {

// A polynomial at s = jw split by the parity of its powers, as polynomials
// in x = w^2: P(jw) = even(x) + jw * odd(x).
struct SplitAtJw {
  RealCoefficients even;
  RealCoefficients odd;
};

SplitAtJw split_at_jw(const RealCoefficients& c) {
  SplitAtJw split;
  for (size_t k = 0; k < c.size(); ++k) {
    // (jw)^k = (-x)^(k/2) for even k and jw (-x)^((k-1)/2) for odd k.
    const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
    (k % 2 == 0 ? split.even : split.odd).push_back(sign * c[k]);
  }
  return split;
}

RealCoefficients times(const RealCoefficients& a, const RealCoefficients& b) {
  if (a.empty() || b.empty()) return {};
  RealCoefficients c(a.size() + b.size() - 1, 0.0);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  }
  return c;
}

RealCoefficients plus(const RealCoefficients& a, const RealCoefficients& b, double scaleB = 1.0) {
  RealCoefficients c(std::max(a.size(), b.size()), 0.0);
  for (size_t i = 0; i < a.size(); ++i) c[i] += a[i];
  for (size_t i = 0; i < b.size(); ++i) c[i] += scaleB * b[i];
  return c;
}

RealCoefficients times_x(const RealCoefficients& a) {
  if (a.empty()) return {};
  RealCoefficients c = {0.0};
  c.insert(c.end(), a.begin(), a.end());
  return c;
}

// |P(jw)|^2 = even^2 + x odd^2, a polynomial in x.
RealCoefficients squared_magnitude(const SplitAtJw& p) {
  return plus(times(p.even, p.even), times_x(times(p.odd, p.odd)));
}

// The numerator of d/dx (P/Q): P'Q - PQ'.
RealCoefficients quotient_slope(const RealCoefficients& p, const RealCoefficients& q) {
  return plus(times(derivative(p), q), times(p, derivative(q)), -1.0);
}

bool is_zero(const RealCoefficients& c) { return trimmed(c).empty(); }

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// The stationary points of P/Q over x > 0 where its slope changes sign in
// the direction asked for (+1: rises then falls, a maximum), skipping those
// where Q vanishes (a pole on the imaginary axis).
std::vector<double> turning_points(const RealCoefficients& p, const RealCoefficients& q, int maximum) {
  const RealCoefficients slope = quotient_slope(p, q);
  const std::vector<double> roots = positive_real_roots(slope);
  std::vector<double> turns;
  for (size_t i = 0; i < roots.size(); ++i) {
    const double before = i == 0 ? roots[i] / 2 : (roots[i - 1] + roots[i]) / 2;
    const double after = i + 1 < roots.size() ? (roots[i] + roots[i + 1]) / 2 : 2 * roots[i] + 1;
    const bool rises = evaluate(slope, before) > 0;
    const bool falls = evaluate(slope, after) < 0;
    const bool turnsAsAsked = maximum > 0 ? rises && falls : !rises && !falls;
    if (!turnsAsAsked) continue;
    if (std::abs(evaluate(q, roots[i])) <= evaluation_error(q, roots[i])) continue;
    turns.push_back(roots[i]);
  }
  return turns;
}

// The limit of P/Q as x falls to 0 (atZero) or grows without bound, from
// the lowest or highest terms; infinity where Q vanishes faster.
double quotient_limit(const RealCoefficients& p, const RealCoefficients& q, bool atZero) {
  const RealCoefficients tp = trimmed(p);
  const RealCoefficients tq = trimmed(q);
  if (tp.empty()) return 0;
  if (atZero) {
    size_t lp = 0;
    size_t lq = 0;
    while (tp[lp] == 0) ++lp;
    while (tq[lq] == 0) ++lq;
    if (lp != lq) return lp > lq ? 0 : std::numeric_limits<double>::infinity();
    return tp[lp] / tq[lq];
  }
  if (tp.size() != tq.size()) return tp.size() < tq.size() ? 0 : std::numeric_limits<double>::infinity();
  return tp.back() / tq.back();
}

std::vector<GainCrossover> gain_crossovers(const LoopGain& loop, const RealCoefficients& unitGain) {
  std::vector<GainCrossover> crossovers;
  for (double x : positive_real_roots(unitGain)) {
    const double w = std::sqrt(x);
    const double angle = std::arg(loop_value(loop, w));  // in (-pi, pi]
    double margin = std::numbers::pi + angle;            // in (0, 2 pi]
    if (margin > std::numbers::pi) margin -= 2 * std::numbers::pi;
    GainCrossover crossover{w, degrees(margin), std::nullopt};
    if (margin > 0) crossover.delayMargin = margin / w;
    crossovers.push_back(crossover);
  }
  return crossovers;
}

std::vector<PhaseCrossover> phase_crossovers(const LoopGain& loop, const RealCoefficients& realAxis) {
  std::vector<PhaseCrossover> crossovers;
  // At w = 0 the loop is real: a negative static gain is a phase crossover
  // too (a loop with an unstable pole can go unstable as K falls to it).
  const double staticGain = loop.denominator.front() == 0
                                ? std::numeric_limits<double>::quiet_NaN()
                                : loop.gain * loop.numerator.front() / loop.denominator.front();
  if (staticGain < 0) crossovers.push_back({0, 1 / -staticGain, -20 * std::log10(-staticGain)});
  for (double x : positive_real_roots(realAxis)) {
    const double w = std::sqrt(x);
    const std::complex<double> value = loop_value(loop, w);
    // On the real axis, but on its negative half only; a pole on the
    // imaginary axis (an infinite value) is no crossover either.
    if (!(value.real() < 0) || !std::isfinite(value.real())) continue;
    const double magnitude = std::abs(value);
    crossovers.push_back({w, 1 / magnitude, -20 * std::log10(magnitude)});
  }
  return crossovers;
}

std::optional<ResonancePeak> resonance_peak(const LoopGain& loop, const RealCoefficients& n2,
                                            const RealCoefficients& d2) {
  std::optional<ResonancePeak> peak;
  for (double x : turning_points(n2, d2, +1)) {
    const double w = std::sqrt(x);
    const double magnitude = std::abs(loop_value(loop, w));
    if (!peak || magnitude > peak->magnitude) peak = ResonancePeak{w, magnitude};
  }
  return peak;
}

// |1 + L|^2 = |D + K N|^2 / |D|^2: its least value over the locus, at a
// turning point or approached at either end.
NearestToMinusOne nearest_to_minus_one(const LoopGain& loop, const RealCoefficients& d2, const SplitAtJw& n,
                                       const SplitAtJw& d) {
  const SplitAtJw sum{plus(d.even, n.even, loop.gain), plus(d.odd, n.odd, loop.gain)};
  const RealCoefficients s2 = squared_magnitude(sum);
  NearestToMinusOne nearest{LocusPlace::as_w_falls_to_0, 0, std::sqrt(quotient_limit(s2, d2, true))};
  const double atInfinity = std::sqrt(quotient_limit(s2, d2, false));
  if (atInfinity < nearest.distance) nearest = {LocusPlace::as_w_grows_without_bound, 0, atInfinity};
  for (double x : turning_points(s2, d2, -1)) {
    const double w = std::sqrt(x);
    const double distance = std::abs(1.0 + loop_value(loop, w));
    if (distance < nearest.distance) nearest = {LocusPlace::at_frequency, w, distance};
  }
  return nearest;
}

std::optional<ClosedLoopPoles> closed_loop_poles(const LoopGain& loop) {
  const RealCoefficients characteristic = trimmed(plus(loop.denominator, loop.numerator, loop.gain));
  if (characteristic.empty()) return std::nullopt;
  ClosedLoopPoles closed;
  closed.poles = polynomial_roots(characteristic);
  // A repeated root on the axis comes out only to about the square root of
  // the precision; within that it counts as on the axis.
  const double tolerance = std::sqrt(std::numeric_limits<double>::epsilon());
  for (const std::complex<double>& pole : closed.poles) {
    const double scale = std::max(1.0, std::abs(pole));
    if (std::abs(pole.real()) <= tolerance * scale) {
      ++closed.onImaginaryAxis;
    } else if (pole.real() > 0) {
      ++closed.rightHalfPlane;
    }
  }
  return closed;
}

std::string count_of_poles(int count, const std::string& where) {
  return std::to_string(count) + (count == 1 ? " pole " : " poles ") + where;
}

}  // namespace

LoopGain loop_gain(const Polynomial& numerator, const Polynomial& denominator, Real gain) {
  LoopGain loop;
  for (int i = 0; i < numerator.count; ++i) loop.numerator.push_back(numerator.coef[i].value());
  for (int i = 0; i < denominator.count; ++i) loop.denominator.push_back(denominator.coef[i].value());
  loop.gain = gain.value();
  return loop;
}

std::complex<double> loop_value(const LoopGain& loop, double w) {
  const std::complex<double> s(0, w);
  return loop.gain * evaluate(loop.numerator, s) / evaluate(loop.denominator, s);
}

LoopFigures loop_figures(const LoopGain& loop) {
  LoopFigures figures;
  if (is_zero(loop.denominator)) return figures;
  figures.defined = true;
  const SplitAtJw n = split_at_jw(loop.numerator);
  const SplitAtJw d = split_at_jw(loop.denominator);
  const RealCoefficients n2 = squared_magnitude(n);
  const RealCoefficients d2 = squared_magnitude(d);
  const bool loopIsZero = loop.gain == 0 || is_zero(loop.numerator);

  // A zero loop has no crossover at all. K^2 |N|^2 - |D|^2 is scaled by
  // 1/K^2, so that the rounding tests do not depend on the size of K.
  if (!loopIsZero) {
    const RealCoefficients unitGain = plus(n2, d2, -1.0 / (loop.gain * loop.gain));
    figures.unitGainEverywhere = is_zero(unitGain);
    figures.gainCrossovers = gain_crossovers(loop, unitGain);
  }
  // Im(N(jw) D(-jw)) / w = odd_N even_D - even_N odd_D.
  const RealCoefficients realAxis = plus(times(n.odd, d.even), times(n.even, d.odd), -1.0);
  if (!loopIsZero) {
    figures.realEverywhere = is_zero(realAxis);
    figures.phaseCrossovers = phase_crossovers(loop, realAxis);
    figures.peak = resonance_peak(loop, n2, d2);
  }
  figures.nearestToMinusOne = nearest_to_minus_one(loop, d2, n, d);
  figures.closedLoop = closed_loop_poles(loop);
  return figures;
}

std::string closed_loop_verdict(const LoopFigures& figures) {
  if (!figures.defined || !figures.closedLoop) return "no closed loop";
  const ClosedLoopPoles& closed = *figures.closedLoop;
  if (closed.rightHalfPlane == 0 && closed.onImaginaryAxis == 0) return "stable";
  std::string verdict = "unstable: ";
  if (closed.rightHalfPlane > 0) verdict += count_of_poles(closed.rightHalfPlane, "in the right half-plane");
  if (closed.rightHalfPlane > 0 && closed.onImaginaryAxis > 0) verdict += ", ";
  if (closed.onImaginaryAxis > 0) verdict += count_of_poles(closed.onImaginaryAxis, "on the imaginary axis");
  return verdict;
}

CsvTable loop_figures_table(const LoopFigures& figures, bool withLocus) {
  CsvTable table;
  table.header = {"landmark", "frequency", "value", "unit"};
  auto row = [&table](const std::string& landmark, std::optional<double> w, std::optional<double> value,
                      const std::string& unit) {
    table.rows.push_back({landmark, w ? csv_double(*w) : "", value ? csv_double(*value) : "", unit});
  };
  for (const GainCrossover& crossover : figures.gainCrossovers) {
    row("phase margin", crossover.frequency, crossover.phaseMarginDeg, "deg");
    row("delay margin", crossover.frequency, crossover.delayMargin, "s");
  }
  if (figures.gainCrossovers.empty()) row("phase margin", std::nullopt, std::nullopt, "deg");
  for (const PhaseCrossover& crossover : figures.phaseCrossovers) {
    row("gain margin", crossover.frequency, crossover.gainMargin, "ratio");
    row("gain margin", crossover.frequency, crossover.gainMarginDb, "dB");
  }
  if (figures.phaseCrossovers.empty()) row("gain margin", std::nullopt, std::nullopt, "ratio");
  if (figures.peak) {
    row("peak gain", figures.peak->frequency, figures.peak->magnitude, "ratio");
  } else {
    row("peak gain", std::nullopt, std::nullopt, "ratio");
  }
  if (withLocus && figures.nearestToMinusOne) {
    const NearestToMinusOne& nearest = *figures.nearestToMinusOne;
    std::optional<double> w;
    if (nearest.place == LocusPlace::at_frequency) w = nearest.frequency;
    row("nearest to -1", w, nearest.distance, "");
  }
  if (figures.closedLoop) {
    for (const std::complex<double>& pole : figures.closedLoop->poles) {
      const std::string imaginary = (pole.imag() < 0 ? "-" : "+") + csv_double(std::abs(pole.imag())) + "j";
      table.rows.push_back({"closed-loop pole", "", csv_double(pole.real()) + imaginary, ""});
    }
  }
  table.rows.push_back({"closed loop", "", closed_loop_verdict(figures), ""});
  return table;
}

}  // namespace splane
