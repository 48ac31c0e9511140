// Each program's --help and manual page held to what the program really
// does: the settings the suite reads are the settings the help and the
// pages name, and a program's help and page offer a setting (pictures of
// each graphics screen, exported results, recorded tones) and the keys of a
// plot exactly where the program, run through a pipe with the setting,
// acts on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "common/testing/program_pipe.h"
#include "machine/testing/snapshot_test_support.h"
#include "tests/program_sessions.h"

namespace splane {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::string help_of(const std::string& program) {
  const ProgramRun run = run_program_at(built_program(program), std::vector<std::string>{"--help"}, "");
  return run.status == 0 ? run.output : "(status " + std::to_string(run.status) + ")";
}

// The page as written, so that phrases are found whole.
std::string page_of(const std::string& page) {
  return read_text(fs::path(SPLANE_SOURCE_DIR) / "docs" / "man" / (page + ".scd"));
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::set<std::string> matches(const std::string& text, const std::regex& pattern, int group = 0) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    found.insert((*it)[group].str());
  }
  return found;
}

std::string joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

// The test harness's own files: the tests, the emulated terminal and the
// runner that starts the built programs for them.
bool is_test_harness(const fs::path& relative) {
  const std::string path = relative.generic_string();
  return path.find("test") != std::string::npos || path.starts_with("machine/testing/") ||
         path == "common/program_pipe.cc";
}

// The variables the programs' sources ask the environment for.
std::set<std::string> settings_read() {
  std::set<std::string> names;
  const fs::path root(SPLANE_SOURCE_DIR);
  for (const char* folder :
       {"machine", "common", "timeresp", "gainphase", "complex", "rootfind", "factmul", "colpick"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path relative = fs::relative(entry.path(), root);
      const std::string extension = relative.extension().string();
      if (!entry.is_regular_file() || (extension != ".cc" && extension != ".h") || is_test_harness(relative)) continue;
      const std::set<std::string> read =
          matches(read_text(entry.path()), std::regex(R"re(getenv\("([A-Z_]+)"\))re"), 1);
      names.insert(read.begin(), read.end());
    }
  }
  return names;
}

std::set<std::string> suite_settings_in(const std::string& text) {
  return matches(text, std::regex("SPLANE_[A-Z_]*[A-Z]"));
}

TEST(HelpAndManual, TheSettingsNamedAreTheSettingsTheSuiteReads) {
  const std::set<std::string> read = settings_read();
  ASSERT_TRUE(read.contains("SPLANE_SOUND")) << joined(read);
  std::set<std::string> named;
  for (const std::string program : kProgramNames) {
    for (const std::set<std::string>& in :
         {suite_settings_in(help_of(program)), suite_settings_in(page_of(program + ".1"))}) {
      named.insert(in.begin(), in.end());
    }
  }
  const std::string suite_page = page_of("splane.7");
  std::set<std::string> documented = suite_settings_in(suite_page);
  documented.insert(named.begin(), named.end());
  // Every setting read is told of in splane(7), the fallback of the
  // history's folder included; no page or help offers one nobody reads.
  for (const std::string& name : read) {
    if (name == "HOME") continue;  // told as ~
    EXPECT_TRUE(holds(suite_page, "*" + name + "*")) << name;
  }
  for (const std::string& name : documented) EXPECT_TRUE(read.contains(name)) << name << " is read nowhere";
  EXPECT_TRUE(holds(suite_page, "~/.local/state"));
}

// What a program's sample session does through a pipe with the settings
// set, seen from the files it leaves.
struct SeenActions {
  bool saves_graphics_screens = false;
  bool exports_results = false;
  bool records_tones = false;
};

SeenActions seen_with_settings(const SampleSession& session) {
  ScratchFolder scratch;
  const fs::path& folder = scratch.path();
  fs::create_directory(folder / "pictures");
  fs::create_directory(folder / "results");
  {
    std::ofstream data(folder / "squares.dat");
    for (int t = 1; t <= 100; ++t) data << t << ' ' << t * t << ' ' << -t << '\n';
    std::ofstream answers(folder / "answers.txt", std::ios::binary);
    answers << session.script;
  }
  const std::string command = "SPLANE_SNAPSHOT_DIR=pictures SPLANE_EXPORT_DIR=results SPLANE_SOUND=tones.wav \"" +
                              built_program(session.program).string() + "\" < answers.txt > transcript.txt";
  const ProgramRun run = run_shell_command(command, folder);
  EXPECT_EQ(run.status, 0) << session.program << run.errors;
  return {.saves_graphics_screens = !fs::is_empty(folder / "pictures"),
          .exports_results = !fs::is_empty(folder / "results"),
          .records_tones = fs::is_regular_file(folder / "tones.wav")};
}

TEST(HelpAndManual, EachProgramOffersTheSettingsAndPlotKeysItActsOn) {
  for (const SampleSession& session : sample_sessions()) {
    SCOPED_TRACE(session.program);
    const SeenActions seen = seen_with_settings(session);
    const std::string help = help_of(session.program);
    const std::string page = page_of(session.program + ".1");
    const bool plots = seen.saves_graphics_screens;

    EXPECT_EQ(holds(help, "save each graphics screen"), plots);
    EXPECT_EQ(holds(help, "SPLANE_GRAPHICS"), plots);
    EXPECT_EQ(holds(page, "saves the graphics screen"), plots);
    EXPECT_EQ(holds(page, "SPLANE_GRAPHICS"), plots);
    // F12 saves the screen on a terminal in every program.
    EXPECT_TRUE(holds(help, "F12 on a") && holds(page, "*F12* saves the screen"));

    EXPECT_EQ(holds(help, "SPLANE_EXPORT_DIR"), seen.exports_results);
    EXPECT_EQ(holds(page, "SPLANE_EXPORT_DIR"), seen.exports_results);

    EXPECT_TRUE(seen.records_tones);
    EXPECT_TRUE(holds(help, "SPLANE_SOUND") && holds(page, "SPLANE_SOUND"));

    // The keys of a plot's cursor where there is a plot, and only there.
    EXPECT_EQ(holds(page, "plot, *Right arrow* and *Left arrow* step the cursor and *ESC* leaves it"), plots);
    EXPECT_EQ(holds(page, "*Tab* and *Shift-Tab* step the cursor to the landmarks of the plot"), plots);
    EXPECT_EQ(holds(help, "  Tab           step to the next landmark read off the plot"), plots) << help;
    EXPECT_EQ(holds(help, "  Shift-Tab     step to the landmark before"), plots) << help;
    EXPECT_EQ(holds(page, "*Page Down* and *Page Up* (or *Ctrl-Right* and *Ctrl-Left*) step ten points"), plots);
    EXPECT_EQ(holds(page, "*Home* and *End* go to the first and the last point, a click"), plots);
    EXPECT_EQ(holds(help, "Keys on a plot:"), plots) << help;
    EXPECT_EQ(holds(help, "  PgDn, PgUp    step ten points (so do Ctrl-Right and Ctrl-Left)"), plots);
    EXPECT_EQ(holds(help, "  Home, End     go to the first or the last point"), plots);
    EXPECT_EQ(holds(help, "  a click       on a terminal, go to the point nearest it"), plots);

    // The history, with its folder when XDG_STATE_HOME is not set.
    const std::string history = "splane/" + session.program + ".history";
    EXPECT_TRUE(holds(help, "$XDG_STATE_HOME/" + history) && holds(help, "~/.local/state/" + history)) << help;
    EXPECT_TRUE(holds(page, "~/.local/state/" + history));
  }
}

}  // namespace
}  // namespace splane
