#include "timeresp/step_figures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace splane::timeresp {
namespace {

// Past the end of the search every decaying mode together stays below this
// share of the response's size, so no figure can lie beyond it.
constexpr double kNegligibleShare = 1e-12;
// The sampling steps at most this share of the fastest mode's time scale
// 1/(a + |w|), so that no two turns of y fall between two samples...
constexpr double kStepShare = 1.0 / 16;
// ... unless that would take more samples than this over the mode's
// lifetime (a pair with w/a beyond about 10^4), where the sampling is
// coarser and a turn of y may be missed.
constexpr double kMostSamples = 200'000;

double factorial_of(int e) {
  double f = 1;
  for (int i = 2; i <= e; ++i) f *= i;
  return f;
}

bool nonzero(const ResponseMode& mode) { return mode.coefficient != 0; }
bool constant(const ResponseMode& mode) { return mode.a == 0 && mode.w == 0 && mode.power == 0; }

double mode_value(const ResponseMode& mode, double tau) {
  const double decay = std::exp(-mode.a * tau);
  if (mode.w != 0) return mode.coefficient * decay * std::cos(mode.w * tau + mode.angle);
  return mode.coefficient * std::pow(tau, mode.power) * decay / factorial_of(mode.power);
}

double mode_slope(const ResponseMode& mode, double tau) {
  const double decay = std::exp(-mode.a * tau);
  if (mode.w != 0) {
    const double phase = mode.w * tau + mode.angle;
    return -mode.coefficient * decay * (mode.a * std::cos(phase) + mode.w * std::sin(phase));
  }
  const double rising = mode.power == 0 ? 0 : mode.power * std::pow(tau, mode.power - 1);
  return mode.coefficient * (rising - mode.a * std::pow(tau, mode.power)) * decay / factorial_of(mode.power);
}

// A bound of |mode| at tau; falls for tau past power / a.
double mode_envelope(const ResponseMode& mode, double tau) {
  return std::abs(mode.coefficient) * std::pow(tau, mode.power) * std::exp(-mode.a * tau) / factorial_of(mode.power);
}

// How long after its delay the mode stays above `negligible`; 0 for a
// constant one.
double lifetime(const ResponseMode& mode, double negligible) {
  if (!nonzero(mode) || constant(mode)) return 0;
  double tau = (mode.power + 1) / mode.a;
  while (mode_envelope(mode, tau) > negligible) tau *= 2;
  return tau;
}

// How far y is searched: until every decaying mode stays below the
// negligible size, and past the last delay, so that y is sampled after its
// last start too; and how long each mode counts.
struct SearchSpan {
  double end = 1;
  std::vector<double> lifetimes;  // by mode
};

SearchSpan search_span(const ResponseExpansion& expansion, double negligible) {
  SearchSpan span;
  for (const ResponseMode& mode : expansion) {
    span.lifetimes.push_back(lifetime(mode, negligible));
    if (nonzero(mode)) span.end = std::max({span.end, mode.delay + 1, mode.delay + span.lifetimes.back()});
  }
  return span;
}

// The first time where `f` changes sign between u and v (f(u) and f(v) of
// opposite signs, or f(v) == 0), to the last bit.
double bisect(const std::function<double(double)>& f, double u, double v) {
  const bool negativeAtU = f(u) < 0;
  for (;;) {
    const double m = u + (v - u) / 2;
    if (m <= u || m >= v) return v;
    if ((f(m) < 0) == negativeAtU && f(m) != 0) {
      u = m;
    } else {
      v = m;
    }
  }
}

// The times at which y is sampled: within each stretch between the delays,
// evenly; each delay starts a stretch, since y may jump or bend there.
struct Stretch {
  double from;
  double to;
};

std::vector<Stretch> stretches(const ResponseExpansion& expansion, double end) {
  std::vector<double> breaks = {0, end};
  for (const ResponseMode& mode : expansion) {
    if (mode.delay > 0 && mode.delay < end) breaks.push_back(mode.delay);
  }
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  std::vector<Stretch> result;
  for (size_t i = 0; i + 1 < breaks.size(); ++i) result.push_back({breaks[i], breaks[i + 1]});
  return result;
}

// The sampling step at u: a share of the time scale of the fastest mode
// that still counts there, so that fast modes once decayed no longer hold
// the sampling back over a slow one's long tail; no mode is sampled more
// often than a fixed number of times over its lifetime.
double sampling_step(const ResponseExpansion& expansion, const SearchSpan& span, double u) {
  double step = span.end / 1000;
  for (size_t i = 0; i < expansion.size(); ++i) {
    const ResponseMode& mode = expansion[i];
    if (mode.delay > u || u - mode.delay >= span.lifetimes[i]) continue;
    const double share = kStepShare / (std::abs(mode.a) + std::abs(mode.w));
    step = std::min(step, std::max(share, span.lifetimes[i] / kMostSamples));
  }
  return step;
}

// Walks every stretch in sampled steps; `visit(u, v)` sees each step, u and
// v within one stretch, where y is smooth.
void walk(const ResponseExpansion& expansion, const SearchSpan& span,
          const std::function<void(double, double)>& visit) {
  for (const Stretch& stretch : stretches(expansion, span.end)) {
    // Up to just before the next delay: the value there belongs to the next stretch.
    const double last = std::nextafter(stretch.to, stretch.from);
    double u = stretch.from;
    while (u < last) {
      // At least one representable time on, however far from 0.
      const double v = std::min(std::max(u + sampling_step(expansion, span, u), std::nextafter(u, last)), last);
      visit(u, v);
      u = v;
    }
  }
}

// The first t >= 0 at which (y - level) * direction >= 0.
std::optional<double> first_reaching(const ResponseExpansion& expansion, double level, double direction,
                                     const SearchSpan& span) {
  const auto past = [&](double t) { return (response_value(expansion, t) - level) * direction; };
  if (past(0) >= 0) return 0.0;
  std::optional<double> found;
  walk(expansion, span, [&](double u, double v) {
    if (found) return;
    if (past(u) >= 0) {
      found = u;  // a jump at a delay reached the level
    } else if (past(v) >= 0) {
      found = bisect(past, u, v);
    }
  });
  return found;
}

// The last time at which |y - final| leaves the band; 0 when it never is
// outside.
double last_leaving(const ResponseExpansion& expansion, double finalValue, double band, const SearchSpan& span) {
  const auto outside = [&](double t) { return std::abs(response_value(expansion, t) - finalValue) - band; };
  double last = 0;
  bool wasOutside = false;
  walk(expansion, span, [&](double u, double v) {
    const bool outsideAtU = outside(u) >= 0;
    const bool outsideAtV = outside(v) >= 0;
    if (wasOutside && !outsideAtU) last = u;  // jumped into the band as a term started
    if (outsideAtU && !outsideAtV) last = bisect(outside, u, v);
    if (outsideAtV) last = v;
    wasOutside = outsideAtV;
  });
  return last;
}

// y just before t: without the modes that start at t.
double value_before(const ResponseExpansion& expansion, double t) {
  double y = 0;
  for (const ResponseMode& mode : expansion) {
    if (t > mode.delay) y += mode_value(mode, t - mode.delay);
  }
  return y;
}

// The extreme of direction * y over t >= 0: at a turn of y, at the start of
// a stretch, or just before a delay where a term starting there makes y
// jump back (the value y comes up to there, at the delay's time).
std::optional<TimedValue> extreme(const ResponseExpansion& expansion, double direction, const SearchSpan& span) {
  std::optional<TimedValue> best;
  const auto consider = [&](double t, double y) {
    if (!best || direction * y > direction * best->value) best = TimedValue{t, y, false};
  };
  for (const Stretch& stretch : stretches(expansion, span.end)) {
    if (stretch.from > 0) consider(stretch.from, value_before(expansion, stretch.from));
    consider(stretch.from, response_value(expansion, stretch.from));
  }
  const auto slope = [&](double t) { return response_slope(expansion, t); };
  walk(expansion, span, [&](double u, double v) {
    const double su = slope(u);
    const double sv = slope(v);
    if (su == 0) consider(u, response_value(expansion, u));
    if ((su < 0) != (sv < 0) && sv != 0) {
      const double t = bisect(slope, u, v);
      consider(t, response_value(expansion, t));
    }
  });
  return best;
}

bool outside(double t, double first, double last) { return t < std::min(first, last) || t > std::max(first, last); }

}  // namespace

void add_term_modes(ResponseExpansion& expansion, const Term& term, const PartialFractions& fractions, double delay) {
  for (int k = 1; k <= term.realCount; ++k) {
    const int m = term.multiplicity(k);
    for (int j = 1; j <= m; ++j) {
      expansion.push_back(
          {delay, double(term.realPoles[k].a.value()), 0, m - j, double(fractions.realCoef[k][j].value()), 0});
    }
  }
  for (int c = 1; c <= term.pairCount; ++c) {
    const ComplexPair& pair = term.complexPairs[c];
    expansion.push_back({delay, double(pair.a.value()), double(pair.w.value()), 0,
                         2 * double(fractions.complexMag[c].value()), double(fractions.complexAngle[c].value())});
  }
}

double response_value(const ResponseExpansion& expansion, double t) {
  double y = 0;
  for (const ResponseMode& mode : expansion) {
    if (t >= mode.delay) y += mode_value(mode, t - mode.delay);
  }
  return y;
}

double response_slope(const ResponseExpansion& expansion, double t) {
  double slope = 0;
  for (const ResponseMode& mode : expansion) {
    if (t >= mode.delay) slope += mode_slope(mode, t - mode.delay);
  }
  return slope;
}

StepFigures step_figures(const ResponseExpansion& expansion, double firstPlotted, double lastPlotted) {
  StepFigures figures;
  double finalValue = 0;
  double size = 0;
  for (const ResponseMode& mode : expansion) {
    if (!nonzero(mode)) continue;
    if (!constant(mode) && !(mode.a > 0)) return figures;  // grows or keeps oscillating
    if (constant(mode)) finalValue += mode.coefficient;
    size += std::abs(mode.coefficient);
  }
  figures.finalValue = finalValue;
  if (size == 0) return figures;  // y is 0 throughout
  const double negligible = kNegligibleShare * size / static_cast<double>(expansion.size());
  const SearchSpan span = search_span(expansion, negligible);
  const auto timed = [&](double t) {
    return TimedValue{t, response_value(expansion, t), outside(t, firstPlotted, lastPlotted)};
  };

  // The peak: beyond the final value, or the largest swing when that is 0.
  std::optional<TimedValue> peak;
  if (finalValue != 0) {
    const double direction = finalValue > 0 ? 1 : -1;
    peak = extreme(expansion, direction, span);
    if (peak && direction * (peak->value - finalValue) <= 0) peak.reset();  // only approaches the final value
  } else {
    const std::optional<TimedValue> high = extreme(expansion, 1, span);
    const std::optional<TimedValue> low = extreme(expansion, -1, span);
    peak = std::abs(high->value) >= std::abs(low->value) ? high : low;
  }
  if (peak) figures.peak = TimedValue{peak->time, peak->value, outside(peak->time, firstPlotted, lastPlotted)};
  if (finalValue == 0) return figures;

  const double direction = finalValue > 0 ? 1 : -1;
  const std::optional<double> start = first_reaching(expansion, 0.1 * finalValue, direction, span);
  const std::optional<double> finish = first_reaching(expansion, 0.9 * finalValue, direction, span);
  if (start) figures.riseStart = TimedValue{*start, 0.1 * finalValue, outside(*start, firstPlotted, lastPlotted)};
  if (finish) figures.riseEnd = TimedValue{*finish, 0.9 * finalValue, outside(*finish, firstPlotted, lastPlotted)};
  figures.settling = timed(last_leaving(expansion, finalValue, 0.02 * std::abs(finalValue), span));
  figures.overshootPercent =
      figures.peak ? direction * (figures.peak->value - finalValue) / std::abs(finalValue) * 100 : 0;
  return figures;
}

CsvTable step_figures_table(const StepFigures& figures) {
  CsvTable table;
  table.header = {"landmark", "time", "value", "unit"};
  const auto number = [](std::optional<double> value) { return value ? csv_double(*value) : std::string(); };
  const auto time_of = [](const std::optional<TimedValue>& figure) {
    return figure ? std::optional<double>(figure->time) : std::nullopt;
  };
  table.rows.push_back({"final value", "", number(figures.finalValue), ""});
  table.rows.push_back({"peak", number(time_of(figures.peak)),
                        number(figures.peak ? std::optional(figures.peak->value) : std::nullopt), ""});
  std::optional<double> rise;
  if (figures.riseStart && figures.riseEnd) rise = figures.riseEnd->time - figures.riseStart->time;
  table.rows.push_back({"rise time", number(time_of(figures.riseStart)), number(rise), "s"});
  table.rows.push_back({"settling time", number(time_of(figures.settling)), number(time_of(figures.settling)), "s"});
  table.rows.push_back({"overshoot", number(time_of(figures.peak)), number(figures.overshootPercent), "%"});
  return table;
}

}  // namespace splane::timeresp
