/*
 * Runs whole colpick dialogues on small data files and compares exit status, console text and
 * resulting files with what is expected. Each test first writes its input files into the test
 * folder, then scripts one answer per line in the order the program asks: input name, number of
 * variables, independent column, dependent column, output name. The folder listing at the end
 * shows whether a run left anything extra behind.
 */
#include "colpick/colpick.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "colpick/test_folder.h"
#include "common/testing/program_pipe.h"
#include "common/testing/scripted_session.h"

namespace splane::colpick {
namespace {

// 100 rows of three values: i, i + 0.5, -i.
std::string three_columns() {
  std::string text;
  for (int i = 1; i <= 100; ++i) {
    text += std::to_string(i) + ", " + std::to_string(i) + ".5, " + std::to_string(-i) + "\r\n";
  }
  return text;
}

// What a run writes when both chosen columns hold zero. A non-negative number has a leading blank
// where the minus sign would stand, and the first value is padded to 14 characters: " 0" plus 12
// blanks.
std::string zero_lines() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += " 0" + std::string(12, ' ') + " 0 \r\n";
  return text;
}

// The transcript of a whole run that reads `in` and writes `out`.
std::string normal_transcript(const std::string& in, const std::string& var_count, const std::string& indep,
                              const std::string& dep, const std::string& out) {
  // The answers are part of the text, so this fits only a run in which each question is answered
  // once, with nothing refused.
  return "\f\n\n"
         " * Input Data File : ? " +
         in +
         "\n\n"
         "  ** Num. of Var.  : ? " +
         var_count +
         "\n\n"
         "\n"
         "  ** independ. var. ? " +
         indep +
         "\n\n"
         "  ** depend. var.   ? " +
         dep +
         "\n"
         "\n"
         " ** Output Data File ? " +
         out +
         "\n"
         "\n\n"
         "   ** Making Data File **\n"
         "\n"
         "\n"
         " Output Data File is " +
         out +
         "\n"
         "\n";
}

using ColpickDialogue = TestFolder;

TEST_F(ColpickDialogue, CopiesTheChosenColumnsRowByRow) {
  write("in.dat", three_columns());
  ScriptedSession session(path("in.dat") + "\n3\n2\n3\n" + path("out.dat") + "\n");
  EXPECT_EQ(session.run(run_colpick), 0);
  EXPECT_EQ(session.transcript(), normal_transcript(path("in.dat"), "3", "2", "3", path("out.dat")));
  EXPECT_EQ(session.tones(), std::vector<Tone>(3, Tone{350, 7.0f}));

  const std::string written = read("out.dat");
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 100);
  // Padding shrinks as the number grows, so the second value starts in the same place: " 1.5"
  // takes 10 blanks and " 100.5" takes 8, 14 characters each.
  EXPECT_TRUE(written.starts_with(" 1.5" + std::string(10, ' ') + "-1 \r\n" +  //
                                  " 2.5" + std::string(10, ' ') + "-2 \r\n"));
  EXPECT_TRUE(written.ends_with("\r\n 100.5" + std::string(8, ' ') + "-100 \r\n"));
  EXPECT_EQ(listing(), "in.dat out.dat ");
}

// With zero variables an empty input file is enough, since no value has to be read. Column 1 is
// still accepted, and both output columns come out as zeros.
TEST_F(ColpickDialogue, NoVariablesGiveAHundredLinesOfZeros) {
  write("in.dat", "");
  ScriptedSession session(path("in.dat") + "\n0\n1\n1\n" + path("out.dat") + "\n");
  EXPECT_EQ(session.run(run_colpick), 0);
  EXPECT_EQ(read("out.dat"), zero_lines());
}

TEST_F(ColpickDialogue, OutOfRangeAnswersAreRefusedAndAskedAgain) {
  write("in.dat", three_columns());
  // The count takes 7 (refused) and 3; the independent column -1 and 7 (both refused) and 2; the
  // dependent column 7 (refused) and 0.
  ScriptedSession session(path("in.dat") + "\n7\n3\n-1\n7\n2\n7\n0\n" + path("out.dat") + "\n");
  EXPECT_EQ(session.run(run_colpick), 0);
  const std::string& transcript = session.transcript();
  EXPECT_NE(transcript.find("  ** Num. of Var.  : ? 7\n  Num. of Var. is at most 6\n  ** Num. of Var.  : ? 3\n\n"),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("  ** independ. var. ? -1\n  Column is 0 to 6\n"
                            "  ** independ. var. ? 7\n  Column is 0 to 6\n"
                            "  ** independ. var. ? 2\n\n"
                            "  ** depend. var.   ? 7\n  Column is 0 to 6\n"
                            "  ** depend. var.   ? 0\n"),
            std::string::npos)
      << transcript;
  // Column 0 is a valid answer and gives zeros, here beside the 1.5 of column 2.
  EXPECT_TRUE(read("out.dat").starts_with(" 1.5" + std::string(10, ' ') + " 0 \r\n"));
}

TEST_F(ColpickDialogue, FileFailuresStopWithTheirMessageAndKeepAnOldOutputFile) {
  write("in.dat", three_columns());
  // The early rows are 12 bytes each, so 100 bytes end inside the ninth row, far short of the 300
  // values asked for.
  write("short.dat", three_columns().substr(0, 100));
  write("out.dat", "precious\r\n");
  write("plain", "a file");
  std::filesystem::create_directory(path("folder"));
  struct FailureCase {
    std::string in;
    std::string out;  // empty where the input fails
    std::string stop;
  };
  const FailureCase cases[] = {
      {path("missing.dat"), "", "File not found in input data file"},
      {path("nowhere/in.dat"), "", "Path not found in input data file"},
      {"", "", "Bad file name or number in input data file"},
      {path("short.dat"), "", "Input past end of file in input data file"},
      {path("folder"), "", "Is a directory in input data file"},
      {path("in.dat"), path("plain/out.dat"), "Path not found in output data file"},
      {path("in.dat"), path("nowhere/out.dat"), "Path not found in output data file"},
      {path("in.dat"), path("folder"), "Is a directory in output data file"},
      {path("in.dat"), "", "Bad file name or number in output data file"},
  };
  for (const FailureCase& c : cases) {
    // The message decides which script is needed; an empty `out` cannot, because the last case
    // gives an empty output name on purpose.
    const bool output_asked = c.stop.ends_with("output data file");
    ScriptedSession session(c.in + "\n3\n" + (output_asked ? "1\n2\n" + c.out + "\n" : "") + "k\n");
    EXPECT_EQ(session.run(run_colpick), 1) << c.stop;
    // An input failure is reported right after the number of variables, before any column is asked
    // for. The final "k" in the script answers the "Hit any key" prompt.
    const std::string tail = (output_asked ? "   ** Making Data File **\n\n" : "  ** Num. of Var.  : ? 3\n\n") +
                             c.stop + "\nHit any key to return to system\n";
    EXPECT_TRUE(session.transcript().ends_with(tail)) << session.transcript();
    EXPECT_EQ(session.transcript().find("Output Data File is"), std::string::npos);
  }
  EXPECT_EQ(read("out.dat"), "precious\r\n");
  EXPECT_EQ(read("plain"), "a file");
  EXPECT_TRUE(std::filesystem::is_empty(path("folder")));
  // A temporary file left by a failed write would show up here, as the one for the target "folder"
  // is made beside it, not in it.
  EXPECT_EQ(listing(), "folder in.dat out.dat plain short.dat ");
}

// The built program on a pipe, with names relative to its working directory.
TEST_F(ColpickDialogue, TheBuiltProgramRunsThroughAPipe) {
  write("in.dat", three_columns());
  const ProgramRun run = run_program_binary("colpick", "in.dat\n3\n3\n1\nout.dat\n", folder_);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // A pipe echoes nothing by itself, so the answers in this output were written by the program.
  EXPECT_EQ(run.output, normal_transcript("in.dat", "3", "3", "1", "out.dat"));
  EXPECT_TRUE(read("out.dat").starts_with("-1" + std::string(12, ' ') + " 1 \r\n"));
  EXPECT_EQ(listing(), "in.dat out.dat ");
}

}  // namespace
}  // namespace splane::colpick
