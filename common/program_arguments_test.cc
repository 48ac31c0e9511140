/*
 * Checks how a command line is answered, at two levels. Most tests hand the arguments after the
 * program's name to answer_arguments and compare the action and the text. The last one goes
 * through answer_command_line with argc and argv, where the choice of stream and the exit status
 * count as well. Two sample programs, one with plots and exports and one with neither, show which
 * parts of the help depend on those flags.
 */
#include "common/program_arguments.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

namespace splane {
namespace {

constexpr ProgramAbout kPlotting{.name = "timeresp", .summary = "Plots y(t).\n", .plots = true, .exports = true};
// plots and exports keep their default, false, so the help of this program must leave their
// settings out.
constexpr ProgramAbout kFileTool{.name = "colpick", .summary = "Copies two columns.\n"};

// The vector parameter lets a test write its arguments as a braced list, and keeps the list alive
// while answer_arguments reads the span over it.
ArgumentsAnswer answer(const ProgramAbout& about, std::vector<std::string_view> arguments) {
  return answer_arguments(about, arguments);
}

TEST(ProgramArguments, WithoutArgumentsTheProgramRuns) {
  const ArgumentsAnswer none = answer(kPlotting, {});
  EXPECT_EQ(none.action, ArgumentsAction::run);
  EXPECT_EQ(none.text, "");
}

TEST(ProgramArguments, VersionNamesTheProgramAndTheSuite) {
  const ArgumentsAnswer version = answer(kFileTool, {"--version"});
  EXPECT_EQ(version.action, ArgumentsAction::version);
  // regex_match has to match the whole text, so this also checks that the newline is there and
  // nothing follows it. The digits are left open, so a new version number does not break the test.
  EXPECT_TRUE(std::regex_match(version.text, std::regex("colpick \\(splane\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.text;
}

TEST(ProgramArguments, HelpTellsWhatTheProgramDoesItsSettingsItsStatusesAndItsManual) {
  const ArgumentsAnswer help = answer(kPlotting, {"--help"});
  EXPECT_EQ(help.action, ArgumentsAction::help);
  const std::string& text = help.text;
  // With start position 0, rfind can match only at the very beginning, so a result of 0 means the
  // help opens with these lines.
  EXPECT_EQ(text.rfind("Usage: timeresp [--help | --version]\n\nPlots y(t).\n\n", 0), 0u) << text;
  // The status entries include the newline and indent before the number, so a digit elsewhere in
  // the help cannot satisfy them.
  for (const char* part :
       {"SPLANE_GRAPHICS=braille|sixel|kitty", "SPLANE_SNAPSHOT_DIR=DIR", "timeresp-N.png",
        "SPLANE_SOUND=", "SPLANE_HISTORY=off", "splane/timeresp.history", "SPLANE_EXPORT_DIR=DIR", "\n  0    ",
        "\n  1    ", "\n  2    a bad command-line argument\n", "\n  130  ", "man timeresp"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  // Checked by itself, because getline below returns the last line alike with or without its
  // newline.
  EXPECT_EQ(text.back(), '\n');
  // Every line fits a terminal of 80 columns without wrapping.
  std::istringstream lines(text);
  // size() counts bytes, so a character of several UTF-8 bytes counts more than once and the check
  // errs on the strict side. The longest line accepted has 79 bytes.
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;

  // Settings of plots and of exported results only where the program has them.
  const std::string other = answer(kFileTool, {"--help"}).text;
  EXPECT_EQ(other.find("SPLANE_GRAPHICS"), std::string::npos);
  EXPECT_EQ(other.find("SPLANE_EXPORT_DIR"), std::string::npos);
  EXPECT_NE(other.find("colpick-N.png"), std::string::npos);
  // Without plots there is no graphics screen to save: only F12's picture.
  EXPECT_EQ(other.find("graphics screen"), std::string::npos) << other;
  EXPECT_NE(other.find("F12 on a terminal saves the screen in DIR"), std::string::npos) << other;
  // The history's folder, with XDG_STATE_HOME and without it.
  for (const std::string& shown : {text, other}) {
    EXPECT_NE(shown.find("$XDG_STATE_HOME/splane/"), std::string::npos);
    EXPECT_NE(shown.find("~/.local/state/splane/"), std::string::npos);
  }
}

TEST(ProgramArguments, ShortHelpIsTheHelp) {
  const ArgumentsAnswer help = answer(kFileTool, {"-h"});
  EXPECT_EQ(help.action, ArgumentsAction::help);
  EXPECT_EQ(help.text, help_text(kFileTool));
}

// Help and version are answered only when they stand alone. Otherwise the refusal names the
// argument that is out of place: 'x' for "--help x", but 'a' for "a --help". An empty argument is
// still an argument and is refused. In the last case the escape byte and the invalid byte 0xFF
// each become U+FFFD (EF BF BD), while the harmless "[2J" stays readable.
TEST(ProgramArguments, AnyOtherArgumentIsRefusedByName) {
  const struct {
    std::vector<std::string_view> arguments;
    std::string line;
  } cases[] = {
      {{"-h", "x"}, "colpick: unexpected argument 'x' (see colpick --help)\n"},
      {{"-help"}, "colpick: unexpected argument '-help' (see colpick --help)\n"},
      {{"-H"}, "colpick: unexpected argument '-H' (see colpick --help)\n"},
      {{"--helpx"}, "colpick: unexpected argument '--helpx' (see colpick --help)\n"},
      {{"data.txt"}, "colpick: unexpected argument 'data.txt' (see colpick --help)\n"},
      {{""}, "colpick: unexpected argument '' (see colpick --help)\n"},
      {{"--help", "x"}, "colpick: unexpected argument 'x' (see colpick --help)\n"},
      {{"--version", "--help"}, "colpick: unexpected argument '--help' (see colpick --help)\n"},
      {{"a", "--help"}, "colpick: unexpected argument 'a' (see colpick --help)\n"},
      // Nothing in an argument can steer the terminal the refusal is shown on.
      {{"x\x1b[2J\xff"}, "colpick: unexpected argument 'x\xEF\xBF\xBD[2J\xEF\xBF\xBD' (see colpick --help)\n"},
  };
  for (const auto& c : cases) {
    const ArgumentsAnswer refusal = answer(kFileTool, c.arguments);
    EXPECT_EQ(refusal.action, ArgumentsAction::refuse) << c.line;
    EXPECT_EQ(refusal.text, c.line);
  }
}

// The first three calls share output and errors, which are not cleared in between, so their order
// matters: the refusal must come before the help for output to be still empty when it is checked.
TEST(ProgramArguments, CommandLineAnswersOnTheRightStreamWithItsStatus) {
  // Unlike main's argv, these arrays have no closing null pointer, so the number of arguments has
  // to come from argc.
  const char* const help[] = {"timeresp", "--help"};
  const char* const wrong[] = {"timeresp", "--verbose"};
  const char* const none[] = {"timeresp"};
  std::ostringstream output;
  std::ostringstream errors;
  EXPECT_EQ(answer_command_line(kPlotting, 1, none, output, errors), std::nullopt);
  EXPECT_EQ(output.str() + errors.str(), "");

  EXPECT_EQ(answer_command_line(kPlotting, 2, wrong, output, errors), kExitBadArgument);
  EXPECT_EQ(output.str(), "");
  EXPECT_EQ(errors.str(), "timeresp: unexpected argument '--verbose' (see timeresp --help)\n");

  EXPECT_EQ(answer_command_line(kPlotting, 2, help, output, errors), 0);
  EXPECT_EQ(output.str(), help_text(kPlotting));

  // Help that cannot be written is not a success.
  std::ostringstream broken;
  // With badbit set, every insertion into the stream fails, which stands for an output that cannot
  // be written.
  broken.setstate(std::ios::badbit);
  EXPECT_EQ(answer_command_line(kPlotting, 2, help, broken, errors), 1);
}

}  // namespace
}  // namespace splane
