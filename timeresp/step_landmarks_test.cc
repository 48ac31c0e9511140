// The landmarks of a time response as the plot shows them after Tab, held
// against the closed forms of a second-order step.
#include "timeresp/step_landmarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "common/testing/scripted_session.h"
#include "common/testing/stage_console.h"
#include "common/testing/transcript_text.h"
#include "timeresp/timeresp.h"

namespace splane::timeresp {
namespace {

constexpr double kPi = 3.14159265358979323846;
const std::string kTab = "\t\n";

// 4/(s((s + 1)^2 + 3)), the step response of w^2/(s^2 + 2 zeta w s + w^2)
// with w = 2 and zeta = 0.5, from 0 to `final` with the delay given; `tabs`
// Tab keys at the plot.
std::string second_order_step(const std::string& final, const std::string& delay, int tabs) {
  return "1\n4\n999\n0,1\n999,0\n1,1.7320508\n999,0\nN\ny\n0\n" + final + "\n" + delay + "\nStep\nt\ny\n" +
         repeated(kTab, tabs) + kEscKey + "n\n";
}

struct Shown {
  std::vector<std::string> panel;  // rows 17 to 22, columns 1 to 23, blanks trimmed
  std::string readout;             // "X =  ..." of row 15
};

Shown shown_after(const std::string& script) {
  ScriptedSession session(script);
  EXPECT_EQ(session.run(run_timeresp), 0) << session.transcript();
  if (session.graphics_screens().size() != 1) return {};
  const Screen& plot = session.graphics_screens()[0];
  Shown shown;
  for (int row = 17; row <= 22; ++row) {
    std::string text = screen_text(plot, row, 1, 23);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) shown.panel.push_back(text);
  }
  shown.readout = screen_text(plot, 15, 1, 15);
  return shown;
}

// The number after "NAME = " in a panel line.
double figure_in(const std::string& line) { return std::stod(line.substr(line.find(" = ") + 3)); }

TEST(StepLandmarks, ASecondOrderStepShowsItsClosedForms) {
  const double wd = std::sqrt(3.0);
  const double overshoot = 100 * std::exp(-0.5 * kPi / std::sqrt(0.75));
  struct Case {
    int tabs;
    std::vector<std::string> panel;
  };
  const Case cases[] = {
      {1, {"Final value", "y = 1"}},
      {2, {"Peak", "t = " + figure_text(kPi / wd) + " s", "y = " + figure_text(1 + overshoot / 100)}},
      {6,
       {"Overshoot", "OS = " + figure_text(overshoot) + " %", "t = " + figure_text(kPi / wd) + " s",
        "y = " + figure_text(1 + overshoot / 100)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tabs);
    EXPECT_EQ(shown_after(second_order_step("10", "0", c.tabs)).panel, c.panel);
  }
  EXPECT_EQ(figure_text(overshoot), "16.303");
  // The 10 % and 90 % points hold the rise time between them.
  const std::vector<std::string> ten = shown_after(second_order_step("10", "0", 3)).panel;
  const std::vector<std::string> ninety = shown_after(second_order_step("10", "0", 4)).panel;
  ASSERT_EQ(ten.size(), 4u);
  ASSERT_EQ(ninety.size(), 4u);
  EXPECT_EQ(ten[0], "Rise, 10 % of final");
  EXPECT_EQ(ninety[0], "Rise, 90 % of final");
  EXPECT_NEAR(figure_in(ten[2]), 0.1, 1e-5);
  EXPECT_NEAR(figure_in(ninety[2]), 0.9, 1e-5);
  EXPECT_EQ(ten[3], ninety[3]);
  EXPECT_NEAR(figure_in(ten[3]), figure_in(ninety[1]) - figure_in(ten[1]), 2e-4);
  // The 2 % band: y(t) = 1 - e^-t cos(sqrt(3) t - pi/6)/cos(pi/6) stays in
  // it from the settling time on, and is on its edge there.
  const std::vector<std::string> settling = shown_after(second_order_step("10", "0", 5)).panel;
  ASSERT_EQ(settling.size(), 3u);
  const double ts = figure_in(settling[1]);
  const auto y = [wd](double t) { return 1 - std::exp(-t) * std::cos(wd * t - kPi / 6) / std::cos(kPi / 6); };
  EXPECT_NEAR(std::fabs(y(ts) - 1), 0.02, 1e-4);
  for (double t = ts + 0.01; t < 20; t += 0.01) ASSERT_LE(std::fabs(y(t) - 1), 0.02 + 1e-9) << t;
}

TEST(StepLandmarks, ADelayedStepMovesEveryTimeByTheDelay) {
  for (int tabs = 2; tabs <= 6; ++tabs) {
    SCOPED_TRACE(tabs);
    const std::vector<std::string> at_once = shown_after(second_order_step("10", "0", tabs)).panel;
    const std::vector<std::string> delayed = shown_after(second_order_step("10", "0.5", tabs)).panel;
    ASSERT_EQ(at_once.size(), delayed.size());
    ASSERT_FALSE(at_once.empty());
    EXPECT_EQ(at_once[0], delayed[0]);
    for (size_t i = 1; i < at_once.size(); ++i) {
      const bool time = at_once[i].starts_with("t = ") || at_once[i].starts_with("ts = ");
      if (time) {
        EXPECT_NEAR(figure_in(delayed[i]), figure_in(at_once[i]) + 0.5, 2e-4) << at_once[i];
      } else {
        EXPECT_EQ(delayed[i], at_once[i]);  // values, the rise time, the overshoot
      }
    }
  }
}

TEST(StepLandmarks, AFigureBeyondThePlottedTimesIsListedAndTheMarkerStays) {
  // Plotted up to 0.99 s: the peak at 1.8138 s lies beyond.
  const Shown peak = shown_after(second_order_step("1", "0", 2));
  ASSERT_EQ(peak.panel.size(), 4u);
  EXPECT_EQ(peak.panel[0], "Peak");
  EXPECT_EQ(peak.panel[3], "beyond the plot");
  EXPECT_EQ(peak.readout, "X =  " + format_picture("##.###^^^^", Real(0.0)));
  // The 10 % point at about 0.3 s is plotted: the marker goes to its nearest time.
  const Shown rise = shown_after(second_order_step("1", "0", 3));
  ASSERT_EQ(rise.panel.size(), 4u);
  const double t = figure_in(rise.panel[1]);
  EXPECT_EQ(rise.readout, "X =  " + format_picture("##.###^^^^", Real(float(std::lround(t / 0.01)) * 0.01f)));
}

TEST(StepLandmarks, AResponseThatDoesNotSettleSaysSo) {
  // 1/s^2, a ramp.
  const std::string ramp = "1\n1\n999\n0,2\n999,0\n999,0\nN\ny\n0\n5\n0\nRamp\nt\ny\n";
  const std::vector<std::string> none = {"none: the response does", "not settle"};
  const char* const names[] = {"Final value",        "Peak",     "Rise, 10 % of final", "Rise, 90 % of final",
                               "Settling time, 2 %", "Overshoot"};
  for (int tabs = 1; tabs <= 6; ++tabs) {
    const std::vector<std::string> panel = shown_after(ramp + repeated(kTab, tabs) + kEscKey + "n\n").panel;
    std::vector<std::string> expected = {names[tabs - 1]};
    expected.insert(expected.end(), none.begin(), none.end());
    EXPECT_EQ(panel, expected) << tabs;
  }
}

}  // namespace
}  // namespace splane::timeresp
