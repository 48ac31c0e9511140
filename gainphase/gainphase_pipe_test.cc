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

TEST(GainPhasePipe, InputThatEndsInTheDialogueEndsTheProgramWithStatusOne) {
  const ProgramRun run = run_program_binary("gainphase", "0\n1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "gainphase: input ended while waiting for an answer\n") << run.output;
}

}  // namespace
}  // namespace splane::gainphase
