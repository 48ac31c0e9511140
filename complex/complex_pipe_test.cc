// The built complex program through a pipe: a full script in, the
// transcript with its dumped graphics screen and the exit status out.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/program_pipe.h"

namespace splane::complex {
namespace {

TEST(ComplexPipe, FullScriptPlotsAndListsThePointUnderTheCursor) {
  // G(s) = 10/(s^2 + 2s + 10) with K = 1 from 1 to 10 rad/s; the cursor
  // steps to point 2 and back to point 1, w = 1 rad/s.
  const ProgramRun run =
      run_program_binary("complex", "0\n2\n10\n10\n2\n1\ny\n1\n1\n10\nResonance\n\x1b[C\n\x1b[D\n\x1b\nn\n");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find("   CD( 2 ): ? 1\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" Title         : ? Resonance\n"), std::string::npos);
  EXPECT_NE(run.output.find(" Complex Plot "), std::string::npos);
  // 10/(9 + 2j): magnitude 1.0847, angle -12.53 degrees.
  EXPECT_NE(run.output.find("* Data ::"), std::string::npos);
  EXPECT_NE(run.output.find("K = "), std::string::npos);
  EXPECT_NE(run.output.find(" 1.000E+00"), std::string::npos);
  EXPECT_NE(run.output.find(" 1.085E+00"), std::string::npos);
  EXPECT_NE(run.output.find(" -12.53"), std::string::npos);
  EXPECT_NE(run.output.find("Redrawing ? Type Y if yes ? n"), std::string::npos);
}

TEST(ComplexPipe, TabStepsToTheLandmarksOfTheLoopWithTheDataListOfTheirPoints) {
  // 1/(s(s+1)(s+2)) from 0.1 to 10 rad/s; Tab twice: the phase crossover,
  // at sqrt(2) rad/s with the gain margin 6. The locus's point 116 is
  // nearest, at 0.1 * 100^(115/200) = 1.4125 rad/s.
  const ProgramRun run = run_program_binary("complex", "0\n3\n1\n0\n2\n3\n1\ny\n1\n0.1\n10\nLoop\n\t\n\t\n\x1b\nn\n");
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
  for (const char* line : {"\nClosed loop: stable ", "\nPhase crossover ", "\nw = 1.4142 rad/s ", "\nGM = 6 ",
                           "\nGM = 15.563 dB ", "\nw =   1.413E+00 "}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // The first landmark was replaced in place.
  EXPECT_EQ(run.output.find("PM = "), std::string::npos);
}

TEST(ComplexPipe, FailureStopEndsWithStatusOne) {
  // K = 0 over D(s) = 0: 0/0 while G(jw) is computed.
  const ProgramRun run = run_program_binary("complex", "0\n1\n1\n0\n0\nY\n0\n0\n0\nx\n");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.output.find("Overflow in computing G(jw)\nHit any key to return to system\n"), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace splane::complex
