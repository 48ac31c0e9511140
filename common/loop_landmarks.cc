/*
 * Turns the computed figures of a loop into short named texts, each tied to a plotted point where
 * one is near. The helpers append to one shared PlotLandmarks, so the order in which
 * loop_landmarks calls them is the order of the list. For a figure at a frequency, a helper starts
 * the landmark with at_frequency, adds its lines and passes it through placed last, so that a note
 * about the plot's edge ends the text. A crossover or peak that does not exist still gets a
 * landmark, with no point and the reason in words.
 */
#include "common/loop_landmarks.h"

#include <cmath>
#include <string>

namespace splane {
namespace {

// i counts from 0 and the name from 1: i = 0 with count = 3 gives "Gain crossover 1 of 3", while a
// lone crossover keeps its plain name.
std::string numbered(const std::string& name, size_t i, size_t count) {
  if (count < 2) return name;
  return name + " " + std::to_string(i + 1) + " of " + std::to_string(count);
}

// Sentences can exceed kLandmarkColumns, so they are wrapped into several entries. Lines of
// figures are pushed directly and must fit unwrapped.
void add_lines(std::vector<std::string>& lines, const std::string& text) {
  for (std::string& line : wrapped(text, kLandmarkColumns)) lines.push_back(std::move(line));
}

// The landmark at frequency w, its figures to follow.
Landmark at_frequency(std::string name, double w, const PlottedAxis& frequencies) {
  return {std::move(name), {"w = " + figure_text(w) + " rad/s"}, nearest_point(frequencies, w)};
}

// The last line of a landmark at a frequency no plotted point is near.
Landmark placed(Landmark landmark) {
  // A phase crossover at w = 0 is such a case on a logarithmic sweep: it keeps its figures but has
  // no point.
  if (!landmark.point) landmark.lines.emplace_back("beyond the plot");
  return landmark;
}

void add_gain_crossovers(PlotLandmarks& out, const LoopFigures& figures, const PlottedAxis& frequencies) {
  const std::vector<GainCrossover>& crossovers = figures.gainCrossovers;
  for (size_t i = 0; i < crossovers.size(); ++i) {
    const GainCrossover& c = crossovers[i];
    Landmark landmark = at_frequency(numbered("Gain crossover", i, crossovers.size()), c.frequency, frequencies);
    landmark.lines.push_back("PM = " + figure_text(c.phaseMarginDeg) + " deg");
    // The delay margin exists only where the phase margin is positive.
    landmark.lines.push_back(c.delayMargin ? "DM = " + figure_text(*c.delayMargin) + " s" : "DM = none");
    out.landmarks.push_back(placed(std::move(landmark)));
  }
  if (!crossovers.empty()) return;
  Landmark none{"Gain crossover", {"PM = none"}, std::nullopt};
  add_lines(none.lines, figures.unitGainEverywhere ? "|L(jw)| = 1 at every w" : "|L(jw)| never equals 1");
  out.landmarks.push_back(std::move(none));
}

void add_phase_crossovers(PlotLandmarks& out, const LoopFigures& figures, const PlottedAxis& frequencies) {
  const std::vector<PhaseCrossover>& crossovers = figures.phaseCrossovers;
  for (size_t i = 0; i < crossovers.size(); ++i) {
    const PhaseCrossover& c = crossovers[i];
    Landmark landmark = at_frequency(numbered("Phase crossover", i, crossovers.size()), c.frequency, frequencies);
    // The same margin as a ratio and in decibels: 6 is 15.563 dB, and a ratio below 1 turns
    // negative, 0.1 being -20 dB.
    landmark.lines.push_back("GM = " + figure_text(c.gainMargin));
    landmark.lines.push_back("GM = " + figure_text(c.gainMarginDb) + " dB");
    out.landmarks.push_back(placed(std::move(landmark)));
  }
  // A loop that is real at every w but negative at w = 0 has a crossover there, so it returns here
  // and the realEverywhere text is not used.
  if (!crossovers.empty()) return;
  Landmark none{"Phase crossover", {"GM = none"}, std::nullopt};
  add_lines(none.lines, figures.realEverywhere ? "L(jw) is real at every w" : "L(jw) is never real and negative");
  out.landmarks.push_back(std::move(none));
}

void add_peak(PlotLandmarks& out, const LoopFigures& figures, const PlottedAxis& frequencies) {
  if (!figures.peak) {
    Landmark none{"Peak gain", {"none"}, std::nullopt};
    add_lines(none.lines, "|L(jw)| has no maximum at w > 0");
    out.landmarks.push_back(std::move(none));
    return;
  }
  Landmark landmark = at_frequency("Peak gain", figures.peak->frequency, frequencies);
  landmark.lines.push_back("|L| = " + figure_text(figures.peak->magnitude));
  landmark.lines.push_back("|L| = " + figure_text(20 * std::log10(figures.peak->magnitude)) + " dB");
  out.landmarks.push_back(placed(std::move(landmark)));
}

void add_nearest_to_minus_one(PlotLandmarks& out, const NearestToMinusOne& nearest, const PlottedAxis& frequencies) {
  Landmark landmark;
  // For the two limits loop_figures leaves frequency at 0 as a filler, so place must be tested
  // before frequency is read.
  if (nearest.place == LocusPlace::at_frequency) {
    landmark = at_frequency("Nearest to -1", nearest.frequency, frequencies);
  } else {
    // A limit of the locus, reached at no plotted frequency: the marker stays.
    landmark.name = "Nearest to -1";
    add_lines(landmark.lines,
              nearest.place == LocusPlace::as_w_falls_to_0 ? "as w falls to 0" : "as w grows without bound");
  }
  landmark.lines.push_back("|1+L| = " + figure_text(nearest.distance));
  // Ms is the reciprocal of the distance, so 0.5 gives 2; a distance of 0 would divide by zero and
  // gets words instead.
  if (nearest.distance > 0) {
    landmark.lines.push_back("Ms = " + figure_text(1 / nearest.distance));
  } else {
    landmark.lines.emplace_back("the locus meets -1");
  }
  // A limit of the locus is no plotted point, nor beyond one.
  if (nearest.place == LocusPlace::at_frequency) landmark = placed(std::move(landmark));
  out.landmarks.push_back(std::move(landmark));
}

}  // namespace

PlotLandmarks loop_landmarks(const LoopFigures& figures, const PlottedAxis& frequencies, bool withLocus) {
  PlotLandmarks out;
  out.closedLoop = "Closed loop: " + closed_loop_verdict(figures);
  // The verdict is set before this return, so a loop with a zero denominator still reports "no
  // closed loop", with an empty list.
  if (!figures.defined) return out;
  add_gain_crossovers(out, figures, frequencies);
  add_phase_crossovers(out, figures, frequencies);
  add_peak(out, figures, frequencies);
  if (withLocus && figures.nearestToMinusOne) add_nearest_to_minus_one(out, *figures.nearestToMinusOne, frequencies);
  return out;
}

}  // namespace splane
