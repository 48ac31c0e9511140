// Real: the single-precision number every program stores, with every rule of
// the failure stop for arithmetic in one place. An operation is evaluated in
// double and its result stored as a float; a result beyond float range, a
// division by zero, the logarithm of a value not above 0, the square root of
// a negative value or a power outside its domain throws FailureStop, so no
// stage can forget a check.
#pragma once

#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace splane {

// The failure stop: message as the user sees it ("Division by zero") and the
// plain name of the stage where it happened ("partial fractions").
struct FailureStop {
  std::string message;
  std::string place;
};

inline constexpr std::string_view kDivisionByZero = "Division by zero";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";

[[noreturn]] void stop(std::string_view message);

class Real {
 public:
  constexpr Real() = default;
  // Stores a value computed at higher precision: rounds it to float and
  // stops with "Overflow" when it lies beyond float range. Implicit, so
  // that a formula's result is stored by plain assignment. Inline, since
  // every operation stores its result through it. NaN fails the range test.
  Real(double value) {  // NOLINT(google-explicit-constructor)
    if (!(std::fabs(value) <= double(FLT_MAX))) stop(kOverflow);
    value_ = static_cast<float>(value);
    if (std::isinf(value_)) stop(kOverflow);  // rounding up past FLT_MAX
  }
  float value() const { return value_; }

  friend Real operator+(Real a, Real b) { return Real(double(a.value_) + double(b.value_)); }
  friend Real operator-(Real a, Real b) { return Real(double(a.value_) - double(b.value_)); }
  friend Real operator*(Real a, Real b) { return Real(double(a.value_) * double(b.value_)); }
  friend Real operator/(Real a, Real b);
  Real operator-() const { return Real(-double(value_)); }
  Real& operator+=(Real b) { return *this = *this + b; }
  Real& operator-=(Real b) { return *this = *this - b; }
  Real& operator*=(Real b) { return *this = *this * b; }
  Real& operator/=(Real b) { return *this = *this / b; }

  friend bool operator==(Real a, Real b) { return a.value_ == b.value_; }
  friend auto operator<=>(Real a, Real b) { return a.value_ <=> b.value_; }

 private:
  float value_ = 0.0f;
};

// Quotient a/b evaluated in double before it is stored; for a divisor 0 it
// stops with "Division by zero", or "Overflow" when a is 0 as well (0/0).
double checked_quotient(double a, double b);

Real sqrt(Real x);  // "Illegal function call" for x < 0
Real ln(Real x);    // "Illegal function call" for x <= 0
Real exp(Real x);   // "Overflow" past float range
Real atan(Real x);
Real sin(Real x);
Real cos(Real x);
Real abs(Real x);
Real power(Real x, Real y);  // x^y; 0^0 = 1; a negative x only with a whole y
Real floor(Real x);

// pi as 4*atan(1) in single precision (3.14159274): taken once a run by
// each program that needs it, and passed on. The tiny non-zero values that
// cos(pi/2) and sin(pi) then give are part of the programs' results.
Real single_precision_pi();

// A real used as an index or a 16-bit integer: nearest whole number, halves
// to the even one.
long round_half_even(Real x);

}  // namespace splane
