#include "common/loop_landmarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace splane {
namespace {

constexpr double kPi = 3.14159265358979323846;

LoopGain loop_of(RealCoefficients numerator, RealCoefficients denominator, double gain = 1) {
  return {std::move(numerator), std::move(denominator), gain};
}

// 101 frequencies from 0.01 to 100 rad/s, even in log10 w, as a Bode sweep plots them.
PlottedAxis bode_grid() {
  PlottedAxis axis{{}, true};
  for (int i = 0; i <= 100; ++i) axis.values.push_back(std::pow(10.0, -2 + 4.0 * i / 100));
  return axis;
}

const Landmark& named(const PlotLandmarks& landmarks, const std::string& name) {
  for (const Landmark& landmark : landmarks.landmarks) {
    if (landmark.name == name) return landmark;
  }
  throw std::runtime_error("no landmark " + name);
}

// The root of f in (lo, hi), where f changes sign, by bisection.
template <typename F>
double bisected(F f, double lo, double hi) {
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    ((f(lo) < 0) == (f(mid) < 0) ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST(LoopLandmarks, TheMarginsOfAType1ThirdOrderLoopAreItsClosedForms) {
  // 1/(s(s+1)(s+2)): the phase is -180 deg at sqrt(2), where |L| = 1/6; the
  // gain is 1 where w^2 (w^2 + 1)(w^2 + 4) = 1.
  const PlotLandmarks landmarks = loop_landmarks(loop_figures(loop_of({1}, {0, 2, 3, 1})), bode_grid(), false);
  const double wc = std::sqrt(bisected([](double x) { return x * (x + 1) * (x + 4) - 1; }, 0, 1));
  const double pm = 90 - (std::atan(wc) + std::atan(wc / 2)) * 180 / kPi;
  const Landmark& gain = named(landmarks, "Gain crossover");
  EXPECT_EQ(gain.lines,
            (std::vector<std::string>{"w = " + figure_text(wc) + " rad/s", "PM = " + figure_text(pm) + " deg",
                                      "DM = " + figure_text(pm * kPi / 180 / wc) + " s"}));
  EXPECT_EQ(gain.lines, (std::vector<std::string>{"w = 0.44575 rad/s", "PM = 53.411 deg", "DM = 2.0913 s"}));
  const Landmark& phase = named(landmarks, "Phase crossover");
  EXPECT_EQ(phase.lines, (std::vector<std::string>{"w = 1.4142 rad/s", "GM = 6", "GM = 15.563 dB"}));
  // The grid point nearest each, in log10 w: 0.01 * 10^(0.04 (i - 1)).
  EXPECT_EQ(gain.point, 1 + std::lround((std::log10(wc) + 2) / 0.04));
  EXPECT_EQ(phase.point, 1 + std::lround((std::log10(std::sqrt(2.0)) + 2) / 0.04));
  // |L| falls from infinity at w = 0 without a maximum.
  EXPECT_EQ(named(landmarks, "Peak gain").lines,
            (std::vector<std::string>{"none", "|L(jw)| has no maximum", "at w > 0"}));
  EXPECT_EQ(landmarks.closedLoop, "Closed loop: stable");  // s^3 + 3s^2 + 2s + 1
}

TEST(LoopLandmarks, AConditionallyStableLoopShowsAGainMarginBelowOne) {
  // (s^2 + 0.5 s + 0.05)/s^3: the phase is -180 deg where w^2 = 0.05, and
  // |L| = 10 there; closed loop s^3 + s^2 + 0.5 s + 0.05 is stable.
  const PlotLandmarks landmarks =
      loop_landmarks(loop_figures(loop_of({0.05, 0.5, 1}, {0, 0, 0, 1})), bode_grid(), false);
  const Landmark& phase = named(landmarks, "Phase crossover");
  EXPECT_EQ(phase.lines,
            (std::vector<std::string>{"w = " + figure_text(std::sqrt(0.05)) + " rad/s", "GM = 0.1", "GM = -20 dB"}));
  const Landmark& gain = named(landmarks, "Gain crossover");
  ASSERT_EQ(gain.lines.size(), 3u);
  EXPECT_EQ(gain.lines[1].substr(0, 10), "PM = 63.84") << gain.lines[1];
  EXPECT_EQ(landmarks.closedLoop, "Closed loop: stable");
}

TEST(LoopLandmarks, AnOpenLoopUnstablePlantStableInClosedLoop) {
  // 10/((s - 1)(s + 5)): L(0) = -2 is real and negative, a gain margin of
  // 0.5 at w = 0, which no frequency of a Bode sweep reaches; the closed
  // loop s^2 + 4s + 5 is stable all the same.
  const PlotLandmarks landmarks = loop_landmarks(loop_figures(loop_of({10}, {-5, 4, 1})), bode_grid(), false);
  const Landmark& phase = named(landmarks, "Phase crossover");
  EXPECT_EQ(phase.lines,
            (std::vector<std::string>{"w = 0 rad/s", "GM = 0.5", "GM = " + figure_text(20 * std::log10(0.5)) + " dB",
                                      "beyond the plot"}));
  EXPECT_EQ(phase.point, std::nullopt);
  EXPECT_EQ(landmarks.closedLoop, "Closed loop: stable");
  // With the gain halved below the margin the closed loop s^2 + 4s has a pole at 0.
  const PlotLandmarks lower = loop_landmarks(loop_figures(loop_of({10}, {-5, 4, 1}, 0.5)), bode_grid(), false);
  EXPECT_EQ(lower.closedLoop, "Closed loop: unstable: 1 pole on the imaginary axis");
}

TEST(LoopLandmarks, EveryCrossoverOfALightlyDampedLoopIsListed) {
  // 50/(s(s^2 + 0.2 s + 100)): |L| = 0.5/w falls through 1 at about 0.5,
  // and the resonance at 10 rad/s (|L| = 2.5) crosses 1 twice more.
  const LoopFigures figures = loop_figures(loop_of({50}, {0, 100, 0.2, 1}));
  const PlotLandmarks landmarks = loop_landmarks(figures, bode_grid(), false);
  ASSERT_EQ(figures.gainCrossovers.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string name = "Gain crossover " + std::to_string(i + 1) + " of 3";
    const double w = figures.gainCrossovers[i].frequency;
    EXPECT_NEAR(std::abs(loop_value(loop_of({50}, {0, 100, 0.2, 1}), w)), 1, 1e-9) << name;
    EXPECT_EQ(named(landmarks, name).lines.front(), "w = " + figure_text(w) + " rad/s");
  }
  const Landmark& peak = named(landmarks, "Peak gain");
  EXPECT_EQ(peak.lines[0].substr(0, 7), "w = 9.9") << peak.lines[0];
}

TEST(LoopLandmarks, AbsentFiguresSayNoneAndEveryLandmarkFitsItsColumns) {
  // 0.5/(s + 1): |L| never reaches 1 and L(jw) is never real and negative.
  const PlotLandmarks small = loop_landmarks(loop_figures(loop_of({0.5}, {1, 1})), bode_grid(), true);
  EXPECT_EQ(named(small, "Gain crossover").lines, (std::vector<std::string>{"PM = none", "|L(jw)| never equals 1"}));
  EXPECT_EQ(named(small, "Phase crossover").lines,
            (std::vector<std::string>{"GM = none", "L(jw) is never real and", "negative"}));

  const std::vector<LoopGain> loops = {loop_of({1}, {0, 2, 3, 1}), loop_of({0.05, 0.5, 1}, {0, 0, 0, 1}),
                                       loop_of({10}, {-5, 4, 1}),  loop_of({50}, {0, 100, 0.2, 1}),
                                       loop_of({0.5}, {1, 1}),     loop_of({1}, {1}),
                                       loop_of({-3}, {1, 1}),      loop_of({1e6}, {1, 1, 1}, -1e-3)};
  for (const LoopGain& loop : loops) {
    const PlotLandmarks landmarks = loop_landmarks(loop_figures(loop), bode_grid(), true);
    ASSERT_FALSE(landmarks.landmarks.empty());
    for (const Landmark& landmark : landmarks.landmarks) {
      EXPECT_LE(landmark.name.size(), size_t(kLandmarkColumns)) << landmark.name;
      // Rows 18 to 22 hold the figures.
      EXPECT_LE(landmark.lines.size(), 5u) << landmark.name;
      for (const std::string& line : landmark.lines) EXPECT_LE(line.size(), size_t(kLandmarkColumns)) << line;
    }
  }
}

TEST(LoopLandmarks, TheLocusAloneListsThePointNearestMinusOne) {
  const LoopFigures figures = loop_figures(loop_of({1}, {0, 2, 3, 1}));
  const PlotLandmarks bode = loop_landmarks(figures, bode_grid(), false);
  const PlotLandmarks locus = loop_landmarks(figures, bode_grid(), true);
  EXPECT_EQ(locus.landmarks.size(), bode.landmarks.size() + 1);
  const Landmark& nearest = locus.landmarks.back();
  EXPECT_EQ(nearest.name, "Nearest to -1");
  ASSERT_TRUE(figures.nearestToMinusOne);
  const double distance = figures.nearestToMinusOne->distance;
  EXPECT_NEAR(std::abs(1.0 + loop_value(loop_of({1}, {0, 2, 3, 1}), figures.nearestToMinusOne->frequency)), distance,
              1e-12);
  EXPECT_EQ(nearest.lines,
            (std::vector<std::string>{"w = " + figure_text(figures.nearestToMinusOne->frequency) + " rad/s",
                                      "|1+L| = " + figure_text(distance), "Ms = " + figure_text(1 / distance)}));
}

}  // namespace
}  // namespace splane
