/*
 * Plays scripted answers through run_factmul and holds the transcript, exit status and tones
 * against expected values. Small products are compared as exact text built by result_for, while
 * long ones are checked by their order line or read back term by term. The last test sends the
 * example through the built program instead of calling the function in-process.
 */
#include "factmul/factmul.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/testing/program_pipe.h"
#include "common/testing/scripted_session.h"
#include "common/testing/transcript_text.h"
#include "factmul/factor_entry.h"

namespace splane::factmul {
namespace {

// The part of the transcript after the last list, from the order line on.
std::string result_part(const std::string& transcript) {
  // A run that stopped before its result gives an empty string here, so the comparison fails
  // instead of substr throwing on npos.
  const size_t at = transcript.find("* Order of Polynomial");
  return at == std::string::npos ? std::string() : transcript.substr(at);
}

// Rebuilds the screen text from the order line on. {1, 2, 1} gives order 2, then the terms for
// powers 2, 1 and 0 on one line, so it suits only products short enough not to wrap.
std::string result_for(const std::vector<double>& coefficients_high_first) {
  const int order = static_cast<int>(coefficients_high_first.size()) - 1;
  std::ostringstream line;
  line << "* Order of Polynomial :  " << order << " \n   \n";
  for (int r = 0; r <= order; ++r) {
    const double c = coefficients_high_first[r];
    // The sign takes the place of the leading blank, and a zero coefficient counts as positive.
    line << (c < 0 ? "-" : " ") << std::abs(c) << " *s^ " << order - r << " " << (r == order ? " " : " + ");
  }
  line << "   \n   \n";
  return line.str();
}

struct DialogueCase {
  const char* what;
  const char* script;
  std::vector<double> expected;  // highest power first
};

TEST(Factmul, DialoguesGiveTheProductHighestPowerFirst) {
  // In the fifth case "5,0" closes the linear list and is not itself a factor, leaving (s + 3)(s^2
  // + s + 1) = s^3 + 4s^2 + 4s + 3.
  const std::vector<DialogueCase> cases = {
      {"both lists ended at once", "999,0\n999,0\n", {1}},
      {"(s+1)^2", "1,2\n999,0\n999,0\n", {1, 2, 1}},
      {"s^2+2s+5", "999,0\n2,5\n999,0\n", {1, 2, 5}},
      {"a zero coefficient is printed", "999,0\n0,1\n999,0\n", {1, 0, 1}},
      {"m = 0 ends the linear list, b = 0 the quadratic one", "3,1\n5,0\n1,1\n4,0\n", {1, 4, 4, 3}},
      {"999 as a ends the list whatever m is", "2,1\n999,3\n999,7\n", {1, 2}},
      {"a negative m leaves its factor out", "4,-2\n-1,1\n999,0\n999,0\n", {1, -1}},
      {"m = 2.7 applies the factor twice", "1,2.7\n999,0\n999,0\n", {1, 2, 1}},
      {"a refused line counts for nothing", "1\n1,1,1\n1,1\n999,0\n999,0\n", {1, 1}},
  };
  for (const DialogueCase& c : cases) {
    ScriptedSession session(c.script);
    EXPECT_EQ(session.run(run_factmul), 0) << c.what;
    EXPECT_EQ(result_part(session.transcript()), result_for(c.expected)) << c.what;
  }
}

TEST(Factmul, TheExampleSessionIsReproducedWithItsTones) {
  const GoldenSession golden = golden_session("factmul");
  ScriptedSession session(golden.input);
  EXPECT_EQ(session.run(run_factmul), 0);
  EXPECT_EQ(session.transcript(), golden.output);
  EXPECT_EQ(session.tones(), (std::vector<Tone>{{350, 5}, {400, 5}, {350, 5}}));
}

// The linear list gets no 999 line: if it stayed open after ten entries, the next "0,1" would be
// taken as an eleventh linear factor and the prompt counts would change. Ten linear and four
// quadratic factors give order 10 + 8 = 18, and the fifth quadratic prompt takes the 999.
TEST(Factmul, EachListClosesAfterItsTenthEntry) {
  std::string script;
  for (int i = 0; i < 10; ++i) script += "0,1\n";  // s^10
  for (int i = 0; i < 4; ++i) script += "0,1\n";   // (s^2 + 1)^4
  script += "999,0\n";
  ScriptedSession session(script);
  EXPECT_EQ(session.run(run_factmul), 0);
  EXPECT_EQ(count_of(session.transcript(), "a and m :"), 10u);
  EXPECT_EQ(count_of(session.transcript(), "a and b :"), 5u);
  EXPECT_NE(result_part(session.transcript()).find("* Order of Polynomial :  18 "), std::string::npos);

  // Here the size limit bites before the ten-entry limit. Nine quadratic factors make 1 + 18 = 19
  // coefficients and a tenth would make 21, so there are eleven prompts: nine taken, one refused,
  // one ended by 999.
  std::string quadratic_script = "999,0\n";
  for (int i = 0; i < 9; ++i) quadratic_script += "1,1\n";
  quadratic_script += "2,2\n";  // order 20: refused
  quadratic_script += "999,0\n";
  ScriptedSession full(quadratic_script);
  EXPECT_EQ(full.run(run_factmul), 0);
  EXPECT_EQ(count_of(full.transcript(), "a and b :"), 11u);
  EXPECT_NE(result_part(full.transcript()).find("* Order of Polynomial :  18 "), std::string::npos);
}

TEST(Factmul, AFactorThatWouldPassTwentyCoefficientsIsRefusedAndAskedAgain) {
  // 18 coefficients, then 21 and about 1e30 refused, then 19 and 20 taken;
  // any quadratic factor would make 22.
  ScriptedSession session("1,17\n2,3\n3,1e30\n1,1\n5,1.5\n999,0\n0,1\n999,0\n");
  EXPECT_EQ(session.run(run_factmul), 0);
  const std::string refusal = std::string(kProductTooLarge) + "\n";
  // Matching one unbroken stretch of text shows that each refusal directly follows its own line
  // and that the same prompt comes straight back.
  EXPECT_NE(session.transcript().find("     a and m :  ? 1,17\n     a and m :  ? 2,3\n" + refusal +
                                      "     a and m :  ? 3,1e30\n" + refusal +
                                      "     a and m :  ? 1,1\n     a and m :  ? 5,1.5\n     a and m :  ? 999,0\n"),
            std::string::npos);
  EXPECT_NE(session.transcript().find("     a and b : ? 0,1\n" + refusal + "     a and b : ? 999,0\n"),
            std::string::npos);
  EXPECT_NE(result_part(session.transcript()).find("* Order of Polynomial :  19 "), std::string::npos);
}

// The terms of a long product are read back from the transcript: none is
// split at a line end, whatever the screen width leaves for it.
TEST(Factmul, ALongProductFlowsOverLinesWithWholeTerms) {
  ScriptedSession session("1,19\n999,0\n999,0\n");
  EXPECT_EQ(session.run(run_factmul), 0);
  std::istringstream terms(
      result_part(session.transcript()).substr(std::string("* Order of Polynomial :  19 ").size()));
  double binomial = 1;
  for (int power = 19; power >= 0; --power) {
    // Once the stream has failed, further reads leave these values untouched, and -1 matches no
    // power, so missing terms are noticed.
    double coefficient = 0;
    std::string marker;
    int printed_power = -1;
    terms >> coefficient >> marker >> printed_power;
    EXPECT_EQ(coefficient, binomial) << "s^" << power;
    EXPECT_EQ(marker, "*s^");
    EXPECT_EQ(printed_power, power);
    if (power > 0) {
      std::string plus;
      terms >> plus;
      EXPECT_EQ(plus, "+");
    }
    // Steps along the coefficients of (s + 1)^19: 1 * 19 / 1 = 19, then 19 * 18 / 2 = 171.
    // Multiplying before dividing keeps each value whole, so the exact comparison holds.
    binomial = binomial * power / (20 - power);
  }
  std::istringstream lines(session.transcript());
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// Squaring 1e20 passes the float range although the entry itself is accepted. The final "x" line
// is there for the "Hit any key" prompt.
TEST(Factmul, ACoefficientBeyondSinglePrecisionStopsTheProgram) {
  ScriptedSession session("1e20,2\n999,0\n999,0\nx\n");
  EXPECT_EQ(session.run(run_factmul), 1);
  EXPECT_NE(session.transcript().find("Overflow in expansion of the factors\nHit any key to return to system\n"),
            std::string::npos);
}

// Standard error stays empty only while SPLANE_EXPORT_DIR is unset, since an export reports its
// saved file there.
TEST(FactmulBinary, TheExampleThroughAPipeGivesTheExampleTranscript) {
  const GoldenSession golden = golden_session("factmul");
  const ProgramRun run = run_program_binary("factmul", golden.input);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, golden.output);
}

}  // namespace
}  // namespace splane::factmul
