// The manual pages as built: each formats without a warning in either
// roff formatter, loses no text to roff, and names the settings that its
// program's --help names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/program_pipe.h"

namespace splane {
namespace {

namespace fs = std::filesystem;

fs::path page_of(const std::string& program) { return fs::path(SPLANE_MANUAL_DIR) / (program + ".1"); }
fs::path suite_page() { return fs::path(SPLANE_MANUAL_DIR) / "splane.7"; }

std::vector<fs::path> all_pages() {
  std::vector<fs::path> pages;
  for (const char* program : kProgramNames) pages.push_back(page_of(program));
  pages.push_back(suite_page());
  return pages;
}

std::string read_text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

ProgramRun run_tool(const char* tool, const std::vector<std::string>& arguments) {
  return run_program_at(tool, arguments, "");
}

// Messages about the paragraph macro the page generator sets after every
// heading and before every paragraph; the formatters skip it, and the
// page's text cannot cause or avoid it.
bool is_generator_paragraph_note(const std::string& line) {
  return line.find("skipping paragraph macro: PP empty") != std::string::npos ||
         line.find("skipping paragraph macro: PP after SH") != std::string::npos ||
         line.find("skipping paragraph macro: PP after SS") != std::string::npos;
}

TEST(ManualPages, EachFormatsWithoutWarnings) {
  for (const fs::path& page : all_pages()) {
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    const ProgramRun mandoc = run_tool(SPLANE_MANDOC, {"-T", "lint", "-W", "warning", page.string()});
    std::istringstream lines(mandoc.output + mandoc.errors);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(is_generator_paragraph_note(line)) << line;
    }
    const ProgramRun groff = run_tool(SPLANE_GROFF, {"-ww", "-man", "-z", page.string()});
    EXPECT_EQ(groff.status, 0) << page;
    EXPECT_EQ(groff.output + groff.errors, "") << page;
  }
}

// Outside a literal block, a source line that starts with a point or an
// apostrophe would reach roff as a request, and its text would be lost; a
// point and a blank start an item of a numbered list.
TEST(ManualPages, NoSourceLineStartsAsARoffRequest) {
  for (const fs::path& page : all_pages()) {
    const fs::path source = fs::path(SPLANE_MANUAL_SOURCE_DIR) / (page.filename().string() + ".scd");
    std::istringstream lines(read_text(source));
    bool literal = false;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string::npos) continue;
      if (line.compare(start, 3, "```") == 0) literal = !literal;
      if (literal) continue;
      const bool list_item = line.compare(start, 2, ". ") == 0;
      EXPECT_TRUE(list_item || (line[start] != '.' && line[start] != '\''))
          << source.filename() << ":" << number << ": " << line;
    }
  }
}

std::set<std::string> settings_named(const std::string& text) {
  std::set<std::string> names;
  const std::regex name("SPLANE_[A-Z_]*[A-Z]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

std::string join(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

TEST(ManualPages, EachPageNamesTheSettingsItsProgramNames) {
  std::set<std::string> every;
  for (const char* program : kProgramNames) {
    const std::vector<std::string> arguments = {"--help"};
    const ProgramRun run = run_program_at(built_program(program), arguments, "");
    ASSERT_EQ(run.status, 0) << program << run.errors;
    const std::set<std::string> in_help = settings_named(run.output);
    const std::set<std::string> in_page = settings_named(read_text(page_of(program)));
    EXPECT_FALSE(in_help.empty()) << program;
    EXPECT_EQ(join(in_page), join(in_help)) << program;
    every.insert(in_help.begin(), in_help.end());
  }
  EXPECT_EQ(join(settings_named(read_text(suite_page()))), join(every));
}

}  // namespace
}  // namespace splane
