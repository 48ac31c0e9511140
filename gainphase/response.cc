/*
 * Turns a transfer function into its sweep table. compute_response builds one basis from pi and
 * both polynomials and shares it among the rows; each row then takes its w, and the polar forms of
 * N(jw) and D(jw) give the gain as a quotient and the phase as a difference. is_bode picks both
 * the grid and the dB step.
 */
#include "gainphase/response.h"

namespace splane::gainphase {
namespace {

struct Polar {
  Real magnitude;
  Real phase;  // radians, in (-pi, pi]
};

Polar polar_form(const ComplexValue& v, Real pi) {
  const Real magnitude = sqrt(v.x * v.x + v.y * v.y);
  return {magnitude, phase_angle(v.x, v.y, magnitude, pi)};
}

}  // namespace

Real decibels(Real gain) { return Real(20.0) * common_log(gain); }

// Row 1 has n = 0 and so starts at wMin; with wMin 1 and step 0.03, Bode row 51 is 10^1.5, about
// 31.6.
Real sweep_frequency(const GainPhaseSetup& setup, int row) {
  const Real n(double(row - 1));
  if (is_bode(setup)) return setup.wMin * power(Real(10.0), n * setup.step);
  return n * setup.step + setup.wMin;
}

ResponseRow response_at(const GainPhaseSetup& setup, Real w, const JwBasis& basis) {
  const Real pi = basis.pi;
  const FractionAtJw t = fraction_at_jw(setup.CN, setup.CD, w, basis);
  const Polar n = polar_form(t.n, pi);
  const Polar d = polar_form(t.d, pi);
  ResponseRow row;
  row.w = w;
  row.gain = (setup.gainK * n.magnitude) / d.magnitude;
  row.plainGain = row.gain;
  row.phaseDeg = (n.phase - d.phase) * Real(180.0) / pi;
  return row;
}

ResponseTable compute_response(Console& console, const GainPhaseSetup& setup, Real pi) {
  console.print_text("");
  console.print_text("");
  console.print_text(" **  Computing Data  ** ");
  console.print_text("");
  const JwBasis basis = jw_basis(pi, setup.CN, setup.CD);
  ResponseTable table;
  for (int i = 1; i <= kResponseRows; ++i) {
    ResponseRow& row = table.rows[i];
    row = response_at(setup, sweep_frequency(setup, i), basis);
    // Only after response_at has stored plainGain, which so keeps the ratio.
    if (is_bode(setup)) row.gain = decibels(row.gain);
  }
  console.tone(400, Real(7.0));
  return table;
}

}  // namespace splane::gainphase
