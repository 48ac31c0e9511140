/*
 * Runs one fixed script through each of six programs and gathers the faults in one text, so a
 * failing program does not keep the later ones from running. colpick works on files in the shared
 * folder: its input is written before the sessions, its output read after them. An empty result
 * means that every check held.
 */
#include "tests/program_sessions.h"

#include <fstream>
#include <regex>
#include <stdexcept>

#include "common/testing/program_pipe.h"
#include "common/testing/typical_answers.h"

namespace splane {

std::string project_version() {
  const std::string text = read_source_file("CMakeLists.txt");
  std::smatch match;
  // The match points into text, so text has to live until the version is copied out; 1.2 would not
  // match and throws.
  if (!std::regex_search(text, match, std::regex(R"(project\(splane VERSION ([0-9]+\.[0-9]+\.[0-9]+))"))) {
    throw std::runtime_error("no version in the project() of CMakeLists.txt");
  }
  return match[1];
}

std::vector<SampleSession> sample_sessions() {
  return {
      {"timeresp", "1\n3\n1\n999\n1,2\n2,1\n999,0\n999,0\n\ny\n0\n5\n0\nStep\nt\ny\n\x1b[C\n\x1b\nn\n",
       "Y =   4.873E-02"},
      {"gainphase", "0\n1\n10\n1\n1\nb\n1\n0.1\n1000\n\nG\n10/(s+1)\n\x1b\nn\n", "Xmax =  1000"},
      {"complex", "0\n1\n1\n1\n1\nY\n1\n0\n0\nLag\n\x1b[C\n\x1b\nN\n", "R =   9.999E-01"},
      {"rootfind", kRootfindCubic, "   -1.206115   0 \n"},
      {"factmul", kFactmulProduct, " 1 *s^ 2  +  5 *s^ 1  +  6 *s^ 0"},
      {"colpick", "squares.dat\n3\n1\n2\nsquared.dat\n", " Output Data File is squared.dat\n"},
  };
}

std::string run_sample_sessions(const std::filesystem::path& bin, const std::filesystem::path& folder) {
  {
    // Closing the stream at the block's end flushes the 100 rows before colpick reads them.
    std::ofstream data(folder / "squares.dat");
    for (int t = 1; t <= 100; ++t) data << t << ' ' << t * t << ' ' << -t << '\n';
  }
  std::string faults;
  for (const SampleSession& session : sample_sessions()) {
    const ProgramRun run = run_program_at(bin / session.program, {}, session.script, folder);
    if (run.status != 0 || !run.errors.empty() || run.output.find(session.shows) == std::string::npos) {
      faults += session.program + ": status " + std::to_string(run.status) + ", errors '" + run.errors +
                "', transcript without '" + session.shows + "'\n";
    }
  }
  // Binary mode keeps the carriage return; a missing file leaves the line empty, a fault too.
  std::ifstream written(folder / "squared.dat", std::ios::binary);
  std::string first_line;
  std::getline(written, first_line);
  if (first_line != " 1             1 \r") faults += "colpick: squared.dat begins with '" + first_line + "'\n";
  return faults;
}

}  // namespace splane
