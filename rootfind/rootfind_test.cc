#include "rootfind/rootfind.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/testing/program_pipe.h"
#include "common/testing/scripted_session.h"
#include "rootfind/polynomial_entry.h"
#include "rootfind/root_table_output.h"

namespace splane::rootfind {
namespace {

const std::string kTitle =
    "\f\n      Roots of Polynomial\n      ===================\n\n  P(s) = Cn*x^n + ......+ C1*x + Co\n\n   \n";
const std::string kTableHead = "\n\n\n  * Roots of Polynomial *\n\n      REAL       IMAG.\n   \n";

// One line of the table: the real part, the next print zone, the imaginary part.
std::string row(const std::string& real_text, const std::string& imag_text) {
  std::string line = "   " + real_text;
  line.resize(14, ' ');
  return line + imag_text + "\n";
}

// What follows the coefficient entry and its line of three blanks: the
// table, or a message instead.
std::string after_entry(const std::string& transcript) {
  const size_t at = transcript.rfind("): ? ");
  if (at == std::string::npos) return "(no coefficient entry)";
  const std::string rest = transcript.substr(transcript.find('\n', at) + 1);
  if (rest.rfind("   \n", 0) != 0) return "(no blank line after the entry)";
  return rest.substr(4);
}

TEST(Rootfind, TwoRealRootsInTheWholeDialogue) {
  ScriptedSession session("2\n2\n-3\n1\n");
  EXPECT_EQ(session.run(run_rootfind), 0);
  EXPECT_EQ(session.transcript(), kTitle +
                                      "* Order of Polynomial:? 2\n   \n* Coef. from Constant\n\n"
                                      "   C 0 ): ? 2\n   C 1 ): ? -3\n   C 2 ): ? 1\n   \n" +
                                      kTableHead + row(" 1 ", " 0 ") + row(" 2 ", " 0 ") + "   \n   \n");
  EXPECT_EQ(session.tones(), (std::vector<Tone>{{250, 6}}));
}

TEST(Rootfind, TablesOfRoots) {
  struct Case {
    const char* what;
    const char* script;
    std::string rows;
  };
  std::string twenty_zeros;
  std::string s20 = "20\n";
  for (int i = 0; i < 20; ++i) {
    twenty_zeros += row(" 0 ", " 0 ");
    s20 += "0\n";
  }
  s20 += "1\n";
  const std::vector<Case> cases = {
      {"a complex pair on consecutive lines", "2\n5\n2\n1\n", row("-1 ", "-2 ") + row("-1 ", " 2 ")},
      {"the root at zero first, then the pair", "3\n0\n1\n0\n1\n",
       row(" 0 ", " 0 ") + row(" 0 ", "-1 ") + row(" 0 ", " 1 ")},
      {"order 20: s^20", s20.c_str(), twenty_zeros},
  };
  for (const Case& c : cases) {
    ScriptedSession session(c.script);
    EXPECT_EQ(session.run(run_rootfind), 0) << c.what;
    EXPECT_EQ(after_entry(session.transcript()), kTableHead + c.rows + "   \n   \n") << c.what;
  }
}

TEST(Rootfind, AnOrderThatIsNotAWholeNumberFromOneToTwentyIsAskedAgain) {
  ScriptedSession session("0\n2.5\n21\n-1\nx\n1\n-4\n2\n");
  EXPECT_EQ(session.run(run_rootfind), 0);
  const std::string refused = std::string(kOrderRefused) + "\n";
  EXPECT_NE(
      session.transcript().find("* Order of Polynomial:? 0\n" + refused + "* Order of Polynomial:? 2.5\n" + refused +
                                "* Order of Polynomial:? 21\n" + refused + "* Order of Polynomial:? -1\n" + refused +
                                "* Order of Polynomial:? x\nRedo from start\n* Order of Polynomial:? 1\n"),
      std::string::npos);
  EXPECT_EQ(after_entry(session.transcript()), kTableHead + row(" 2 ", " 0 ") + "   \n   \n");
}

TEST(Rootfind, AFailedSearchShowsNoRootAtAll) {
  // (s - 1)(s^2 - 1.7e5 s + 1.5e10): 1 is found, the pair is not.
  ScriptedSession session("3\n-1.5e10\n1.500017e10\n-170001\n1\n");
  EXPECT_EQ(session.run(run_rootfind), 0);
  EXPECT_EQ(after_entry(session.transcript()), std::string(kNoSolution) + "\n   \n");
  EXPECT_TRUE(session.tones().empty());
}

TEST(Rootfind, ALeadingCoefficientZeroIsReportedWithTheRootsOfTheLowerOrder) {
  ScriptedSession lower("2\n2\n-4\n0\n");
  EXPECT_EQ(lower.run(run_rootfind), 0);
  EXPECT_EQ(after_entry(lower.transcript()),
            std::string(kLowerOrder) + " 1 \n" + kTableHead + row(" .5 ", " 0 ") + "   \n   \n");

  ScriptedSession constant("1\n7\n0\n");
  EXPECT_EQ(constant.run(run_rootfind), 0);
  EXPECT_EQ(after_entry(constant.transcript()), std::string(kLowerOrder) + " 0 \n   \n");
}

// (s + 1)(s + 2)...(s + 10), (s + 1)^6 entered as order 7 with a leading
// coefficient 0, and roots far off for their size: the tables stay as the
// search left them, and a line after each says by how much the roots miss
// the coefficients.
TEST(Rootfind, RootsThatMissTheCoefficientsAreReportedAfterTheTable) {
  const struct {
    const char* what;
    std::string script;
    std::string tail;
  } cases[] = {
      {"(s + 1)...(s + 10)", "10\n3628800\n10628640\n12753576\n8409500\n3416930\n902055\n157773\n18150\n1320\n55\n1\n",
       row("-6.891413 ", " 0 ") + row("-10.00485 ", " 0 ") + "   \n" + std::string(kInaccurate) + " 37 %\n   \n"},
      {"(s + 1)^6 as order 7", "7\n1\n6\n15\n20\n15\n6\n1\n0\n",
       row("-.9392552 ", "-9.484136E-02 ") + "   \n" + std::string(kInaccurate) + " 6 %\n   \n"},
      // s^2 + 1e-12 has its roots at +-1e-6 j; steps below 0.00001 stop the
      // search near -3e-6 +- 1.6e-6 j, ten times as far out.
      {"s^2 + 1e-12", "2\n1e-12\n0\n1\n", "   \n" + std::string(kInaccurate) + " 1000 %\n   \n"},
      // Roots near 3e-6 for a pair at +-4.5e-26 j: past 1E+30 % the figure
      // says no more.
      {"1e12 s^2 + 2e-39", "2\n2.08073344e-39\n0\n1.02059639e+12\n",
       "   \n" + std::string(kInaccurate) + " 1E+30 %\n   \n"},
  };
  for (const auto& c : cases) {
    ScriptedSession session(c.script);
    EXPECT_EQ(session.run(run_rootfind), 0) << c.what;
    const std::string& out = session.transcript();
    ASSERT_GE(out.size(), c.tail.size()) << c.what;
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail) << c.what << "\n" << out;
    EXPECT_EQ(out.find(kInaccurate), out.rfind(kInaccurate)) << c.what;
  }
}

TEST(Rootfind, AnOverflowInTheSearchStopsTheProgramNamingTheSearch) {
  // 1e-25 s + 1e-22: its slope squared is 0 in single precision at every
  // start, and the starts grow until they pass single precision.
  ScriptedSession session("1\n1e-22\n1e-25\nx\n");
  EXPECT_EQ(session.run(run_rootfind), 1);
  EXPECT_NE(session.transcript().find("   \nOverflow in root search\nHit any key to return to system\n"),
            std::string::npos);
}

TEST(RootfindBinary, APairThroughAPipe) {
  const ProgramRun run = run_program_binary("rootfind", "2\n5\n2\n1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, kTitle +
                            "* Order of Polynomial:? 2\n   \n* Coef. from Constant\n\n"
                            "   C 0 ): ? 5\n   C 1 ): ? 2\n   C 2 ): ? 1\n   \n" +
                            kTableHead + row("-1 ", "-2 ") + row("-1 ", " 2 ") + "   \n   \n");
}

TEST(RootfindBinary, TenRealRootsThatMissTheirPolynomialThroughAPipe) {
  const ProgramRun run = run_program_binary(
      "rootfind", "10\n3628800\n10628640\n12753576\n8409500\n3416930\n902055\n157773\n18150\n1320\n55\n1\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(run.output.find(row("-10.00485 ", " 0 ") + "   \n" + std::string(kInaccurate) + " 37 %\n   \n"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace splane::rootfind
