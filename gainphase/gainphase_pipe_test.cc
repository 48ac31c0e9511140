// The built program driven through a pipe, as a script would drive it.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/program_pipe.h"
#include "common/testing/transcript_text.h"
#include "common/testing/typical_answers.h"

namespace splane::gainphase {
namespace {

TEST(GainPhasePipe, ABodePlotOfALagThroughAPipeReadsOutTheLastPoint) {
  // 10/(s + 1) from 0.1 to 1000 rad/s in dB.
  const ProgramRun run = run_program_binary(
      "gainphase", "0\n1\n10\n1\n1\nB\n1\n0.1\n1000\n\nG\nLag\n" + repeated(kRightKey, 100) + kLeavePlot);
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find("           *   Frequency Response Plot  *\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n **  Computing Data  ** \n"), std::string::npos);
  EXPECT_NE(run.output.find("\nXmax =  1000 "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\nXmin =  .1 "), std::string::npos);
  EXPECT_NE(run.output.find("\nw =   1.000E+03"), std::string::npos);
  EXPECT_NE(run.output.find("\nY =  -4.000E+01"), std::string::npos);  // 20*log10(10/1000)
  EXPECT_NE(run.output.find("Redrawing ? Type Y if yes ? n"), std::string::npos);
}

TEST(GainPhasePipe, TabAndShiftTabStepToTheMarginsWithTheReadOutOfTheNearestPoint) {
  // 1/(s(s+1)(s+2)) as a Bode gain from 0.01 to 100 rad/s. Tab shows the
  // gain crossover, where the sweep's point 42, 10^-0.36 = 0.4365 rad/s, is
  // nearest; Shift-Tab the last landmark, which lies at no w > 0.
  const std::string start = "0\n3\n1\n0\n2\n3\n1\nb\n1\n0.01\n100\n\nG\nLoop\n";
  const ProgramRun tab = run_program_binary("gainphase", start + "\t\n" + kEscKey + "n\n");
  EXPECT_EQ(tab.status, 0) << tab.output << tab.errors;
  for (const char* line : {"\nClosed loop: stable ", "\nGain crossover ", "\nw = 0.44575 rad/s ", "\nPM = 53.411 deg ",
                           "\nDM = 2.0913 s ", "\nw =   4.365E-01 "}) {
    EXPECT_NE(tab.output.find(line), std::string::npos) << line << "\n" << tab.output;
  }
  const ProgramRun back = run_program_binary("gainphase", start + "\x1b[Z\n" + kEscKey + "n\n");
  EXPECT_EQ(back.status, 0) << back.output << back.errors;
  EXPECT_NE(back.output.find("\nPeak gain "), std::string::npos) << back.output;
  // The marker stays on point 1.
  EXPECT_NE(back.output.find("\nw =   1.000E-02 "), std::string::npos) << back.output;
}

// Only the orders of N(s) and D(s) are given, so the input runs out at the first coefficient. The
// program must report this on standard error and exit with 1.
TEST(GainPhasePipe, InputThatEndsInTheDialogueEndsTheProgramWithStatusOne) {
  const ProgramRun run = run_program_binary("gainphase", "0\n1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "gainphase: input ended while waiting for an answer\n") << run.output;
}

}  // namespace
}  // namespace splane::gainphase
