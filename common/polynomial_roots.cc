#include "common/polynomial_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace splane {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

int sign_within_rounding(const RealCoefficients& c, double x) {
  const double value = evaluate(c, x);
  if (std::abs(value) <= evaluation_error(c, x)) return 0;
  return value > 0 ? 1 : -1;
}

// The root of a polynomial monotone on (u, v) with the signs su and sv of
// opposite sign at the ends, to the last bit.
double bisect(const RealCoefficients& c, double u, double v, int su) {
  for (;;) {
    const double m = u + (v - u) / 2;
    if (m <= u || m >= v) return std::abs(evaluate(c, u)) <= std::abs(evaluate(c, v)) ? u : v;
    const double value = evaluate(c, m);
    if (value == 0) return m;
    if ((value > 0) == (su > 0)) {
      u = m;
    } else {
      v = m;
    }
  }
}

// Where rounding leaves a cluster of stationary points all reading as zero
// around one repeated root, one of them stands for it.
std::vector<double> merged(const RealCoefficients& c, const std::vector<double>& roots) {
  std::vector<double> kept;
  for (double x : roots) {
    if (!kept.empty() && std::abs(x - kept.back()) <= 1e-7 * std::max(std::abs(x), std::abs(kept.back()))) {
      if (std::abs(evaluate(c, x)) < std::abs(evaluate(c, kept.back()))) kept.back() = x;
      continue;
    }
    kept.push_back(x);
  }
  return kept;
}

// 1 + max |c_i / c_n|: every root lies strictly inside this radius.
double root_radius(const RealCoefficients& c) {
  const double lead = c.back();
  double largest = 0;
  for (size_t i = 0; i + 1 < c.size(); ++i) largest = std::max(largest, std::abs(c[i] / lead));
  return 1 + largest;
}

struct ValueAndSlope {
  std::complex<double> value;
  std::complex<double> slope;
};

ValueAndSlope value_and_slope(const RealCoefficients& c, std::complex<double> x) {
  std::complex<double> value = 0;
  std::complex<double> slope = 0;
  for (size_t i = c.size(); i-- > 0;) {
    slope = slope * x + value;
    value = value * x + c[i];
  }
  return {value, slope};
}

// Newton steps on the polynomial itself, kept only while they lower |P|.
std::complex<double> polished(const RealCoefficients& c, std::complex<double> z) {
  for (int step = 0; step < 8; ++step) {
    const ValueAndSlope at = value_and_slope(c, z);
    if (at.value == 0.0 || at.slope == 0.0) break;
    const std::complex<double> next = z - at.value / at.slope;
    if (std::abs(evaluate(c, next)) >= std::abs(at.value)) break;
    z = next;
  }
  return z;
}

// The roots of a polynomial with c[0] != 0 and degree n >= 1 by
// simultaneous Aberth-Ehrlich corrections from points on a circle.
std::vector<std::complex<double>> aberth_roots(const RealCoefficients& c) {
  const size_t n = c.size() - 1;
  // Starting radius: the geometric mean of the roots' moduli, |c0/cn|^(1/n),
  // tilted off the real axis so that conjugate roots separate.
  const double radius = std::pow(std::abs(c.front() / c.back()), 1.0 / static_cast<double>(n));
  std::vector<std::complex<double>> z(n);
  for (size_t k = 0; k < n; ++k) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n) + 0.4;
    z[k] = std::polar(radius, angle);
  }
  for (int iteration = 0; iteration < 1000; ++iteration) {
    bool moved = false;
    for (size_t k = 0; k < n; ++k) {
      const ValueAndSlope at = value_and_slope(c, z[k]);
      if (at.value == 0.0) continue;
      std::complex<double> repulsion = 0;
      for (size_t j = 0; j < n; ++j) {
        if (j != k) repulsion += 1.0 / (z[k] - z[j]);
      }
      const std::complex<double> newton = at.slope == 0.0 ? std::complex<double>(radius * 1e-3) : at.value / at.slope;
      const std::complex<double> correction = newton / (1.0 - newton * repulsion);
      if (!std::isfinite(correction.real()) || !std::isfinite(correction.imag())) continue;
      if (std::abs(correction) > 4 * kEpsilon * std::abs(z[k])) moved = true;
      z[k] -= correction;
    }
    if (!moved) break;
  }
  for (std::complex<double>& root : z) {
    root = polished(c, root);
    if (std::abs(root.imag()) <= 1e-12 * std::abs(root)) root = root.real();
  }
  return z;
}

}  // namespace

RealCoefficients trimmed(RealCoefficients c) {
  while (!c.empty() && c.back() == 0) c.pop_back();
  return c;
}

RealCoefficients derivative(const RealCoefficients& c) {
  RealCoefficients d;
  for (size_t i = 1; i < c.size(); ++i) d.push_back(static_cast<double>(i) * c[i]);
  return d;
}

double evaluate(const RealCoefficients& c, double x) {
  double value = 0;
  for (size_t i = c.size(); i-- > 0;) value = value * x + c[i];
  return value;
}

std::complex<double> evaluate(const RealCoefficients& c, std::complex<double> x) {
  std::complex<double> value = 0;
  for (size_t i = c.size(); i-- > 0;) value = value * x + c[i];
  return value;
}

double evaluation_error(const RealCoefficients& c, double x) {
  // Horner's scheme errs by at most about 2n * eps * sum |c_i| |x|^i.
  double magnitudes = 0;
  for (size_t i = c.size(); i-- > 0;) magnitudes = magnitudes * std::abs(x) + std::abs(c[i]);
  return 4 * static_cast<double>(c.size()) * kEpsilon * magnitudes;
}

std::vector<double> real_roots_between(const RealCoefficients& coefficients, double lo, double hi) {
  const RealCoefficients c = trimmed(coefficients);
  if (c.size() <= 1 || !(lo < hi)) return {};
  if (c.size() == 2) {
    const double root = -c[0] / c[1];
    if (root > lo && root < hi) return {root};
    return {};
  }
  std::vector<double> points = {lo};
  const std::vector<double> stationary = real_roots_between(derivative(c), lo, hi);
  points.insert(points.end(), stationary.begin(), stationary.end());
  points.push_back(hi);

  std::vector<int> signs(points.size());
  std::transform(points.begin(), points.end(), signs.begin(), [&c](double x) { return sign_within_rounding(c, x); });
  std::vector<double> roots;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    if (i > 0 && signs[i] == 0) roots.push_back(points[i]);  // a stationary point on the axis
    if (signs[i] * signs[i + 1] < 0) roots.push_back(bisect(c, points[i], points[i + 1], signs[i]));
  }
  return merged(c, roots);
}

std::vector<double> positive_real_roots(const RealCoefficients& coefficients) {
  const RealCoefficients c = trimmed(coefficients);
  if (c.size() <= 1) return {};
  return real_roots_between(c, 0, root_radius(c));
}

std::vector<std::complex<double>> polynomial_roots(const RealCoefficients& coefficients) {
  RealCoefficients c = trimmed(coefficients);
  std::vector<std::complex<double>> roots;
  size_t zeros = 0;
  while (zeros < c.size() && c[zeros] == 0) ++zeros;
  roots.assign(zeros, 0.0);
  c.erase(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(zeros));
  if (c.size() >= 2) {
    const std::vector<std::complex<double>> others = aberth_roots(c);
    roots.insert(roots.end(), others.begin(), others.end());
  }
  std::sort(roots.begin(), roots.end(), [](std::complex<double> a, std::complex<double> b) {
    return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
  });
  return roots;
}

}  // namespace splane
