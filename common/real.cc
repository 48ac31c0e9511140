#include "common/real.h"

#include <cfloat>
#include <cmath>

namespace splane {

void stop(std::string_view message) { throw FailureStop{std::string(message), {}}; }

double checked_quotient(double a, double b) {
  if (b == 0.0) stop(a == 0.0 ? kOverflow : kDivisionByZero);
  return a / b;
}

Real operator/(Real a, Real b) { return Real(checked_quotient(a.value_, b.value_)); }

Real sqrt(Real x) {
  if (x.value() < 0.0f) stop(kIllegalFunctionCall);
  return Real(std::sqrt(double(x.value())));
}

Real ln(Real x) {
  if (x.value() <= 0.0f) stop(kIllegalFunctionCall);
  return Real(std::log(double(x.value())));
}

Real exp(Real x) { return Real(std::exp(double(x.value()))); }
Real atan(Real x) { return Real(std::atan(double(x.value()))); }
Real single_precision_pi() { return Real(4.0) * atan(Real(1.0)); }
Real sin(Real x) { return Real(std::sin(double(x.value()))); }
Real cos(Real x) { return Real(std::cos(double(x.value()))); }
Real abs(Real x) { return Real(std::fabs(double(x.value()))); }
Real floor(Real x) { return Real(std::floor(double(x.value()))); }

Real power(Real x, Real y) {
  const double base = x.value();
  const double exponent = y.value();
  if (exponent == 0.0) return Real(1.0);
  // The first two powers, the most frequent, are exact as products: the
  // square of a single-precision value needs no more than double's
  // digits, and pow gives the same exact results the long way.
  if (exponent == 1.0) return x;
  if (exponent == 2.0) return Real(base * base);
  if (base < 0.0 && exponent != std::floor(exponent)) stop(kIllegalFunctionCall);
  if (base == 0.0 && exponent < 0.0) stop(kDivisionByZero);
  return Real(std::pow(base, exponent));
}

long round_half_even(Real x) {
  const double v = x.value();
  // The bound lies just below 2^63, about 9.22e18, so the cast fits a 64-bit long.
  if (std::fabs(v) >= 9.0e18) stop(kOverflow);
  return static_cast<long>(std::nearbyint(v));  // default rounding: halves to even
}

}  // namespace splane
