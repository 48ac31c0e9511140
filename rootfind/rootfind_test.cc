#include "rootfind/rootfind.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/program_pipe.h"
#include "common/scripted_session.h"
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

}  // namespace
}  // namespace splane::rootfind
