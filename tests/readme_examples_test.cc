// The examples of README.md, run as they stand there, so the README cannot
// drift from the programs. An example is an indented block whose first line
// starts with "$ ": each "$ " line is a command (a line ending in a
// backslash goes on in the next one), the lines under it what the command
// prints, standard error included; "..." stands for lines left out, and
// "…" within a line for text that differs from run to run (a temporary
// folder's name). Each block runs as one shell session in a scratch folder
// of its own, which is also its TMPDIR, and where `./run` starts the
// program under test.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/program_pipe.h"
#include "machine/testing/scratch_folder.h"

namespace splane {
namespace {

struct Command {
  std::string text;
  std::vector<std::string> quoted;  // what the README shows it printing
};

struct CodeBlock {
  int line = 0;  // where it starts in README.md, counting from 1
  std::vector<std::string> lines;
  bool is_example() const { return !lines.empty() && lines.front().starts_with("$ "); }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line as the eye reads it: without the blanks, or the carriage return
// of a CR LF line end, at its end.
std::string trimmed(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

void drop_trailing_empty_lines(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

// The indented code blocks of a markdown text, each line without its first
// four blanks: a block starts at an indented line after an empty one and
// runs up to the first line that is neither empty nor indented.
std::vector<CodeBlock> code_blocks(const std::vector<std::string>& readme) {
  std::vector<CodeBlock> blocks;
  bool in_block = false;
  for (size_t i = 0; i < readme.size(); ++i) {
    const std::string& line = readme[i];
    const bool indented = line.starts_with("    ");
    if (!in_block && indented && i > 0 && trimmed(readme[i - 1]).empty()) {
      blocks.push_back({static_cast<int>(i) + 1, {}});
      in_block = true;
    } else if (in_block && !indented && !trimmed(line).empty()) {
      in_block = false;
    }
    if (in_block) blocks.back().lines.push_back(indented ? line.substr(4) : trimmed(line));
  }
  for (CodeBlock& block : blocks) drop_trailing_empty_lines(block.lines);
  return blocks;
}

std::vector<Command> commands_of(const CodeBlock& block) {
  std::vector<Command> commands;
  bool continued = false;
  for (const std::string& line : block.lines) {
    if (continued) {
      commands.back().text += "\n" + line;
    } else if (line.starts_with("$ ")) {
      commands.push_back({line.substr(2), {}});
    } else {
      commands.back().quoted.push_back(trimmed(line));
      continue;
    }
    continued = line.ends_with("\\");
  }
  for (Command& command : commands) drop_trailing_empty_lines(command.quoted);
  return commands;
}

constexpr std::string_view kEllipsis = "\u2026";

// A quoted line stands for a printed line that is the same, or, on a plot
// screen, for its start, where two or more blanks part it from the curve;
// a "…" in it stands for any text.
bool line_matches(const std::string& printed, const std::string& quoted) {
  if (const size_t gap = quoted.find(kEllipsis); gap != std::string::npos) {
    const std::string before = quoted.substr(0, gap);
    const std::string after = quoted.substr(gap + kEllipsis.size());
    return printed.size() >= before.size() + after.size() && printed.starts_with(before) && printed.ends_with(after);
  }
  return printed == quoted || (printed.starts_with(quoted + "  ") && !quoted.empty()) ||
         (quoted.empty() && printed.starts_with("  "));
}

bool lines_match_at(const std::vector<std::string>& printed, size_t at, const std::vector<std::string>& run) {
  if (at + run.size() > printed.size()) return false;
  for (size_t i = 0; i < run.size(); ++i) {
    if (!line_matches(printed[at + i], run[i])) return false;
  }
  return true;
}

// Whether `printed` is what `quoted` shows: its runs of lines between the
// "..." lines in order, the first at the start unless "..." stands before
// it, the last at the end unless "..." stands after it.
bool output_matches(std::vector<std::string> printed, const std::vector<std::string>& quoted) {
  for (std::string& line : printed) line = trimmed(line);
  drop_trailing_empty_lines(printed);
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& line : quoted) {
    if (line == "...") {
      runs.emplace_back();
    } else {
      runs.back().push_back(line);
    }
  }
  if (runs.size() == 1) return printed.size() == quoted.size() && lines_match_at(printed, 0, quoted);
  if (!lines_match_at(printed, 0, runs.front())) return false;
  size_t at = runs.front().size();
  for (size_t r = 1; r + 1 < runs.size(); ++r) {
    while (at < printed.size() && !lines_match_at(printed, at, runs[r])) ++at;
    if (!lines_match_at(printed, at, runs[r])) return false;
    at += runs[r].size();
  }
  const std::vector<std::string>& last = runs.back();
  return printed.size() >= at + last.size() && lines_match_at(printed, printed.size() - last.size(), last);
}

// `./run PROGRAM` in the folder: the program of this build, with the
// command's standard input and output.
void place_run_script(const ScratchFolder& folder) {
  folder.write("run", "#!/bin/sh\nexec \"$SPLANE_BIN/$1\"\n");
  std::filesystem::permissions(folder.file("run"), std::filesystem::perms::owner_all);
}

std::vector<CodeBlock> readme_blocks() { return code_blocks(lines_of(read_source_file("README.md"))); }

// Ends what each command prints, with the command's exit status.
constexpr std::string_view kEndOfCommand = "@@ end of a README command, status";

// The commands of a block as one shell script, so that a variable one sets
// is there for the next, each followed by its end line.
std::string block_script(const std::vector<Command>& commands, const ScratchFolder& folder) {
  std::string script = "exec 2>&1\nexport TMPDIR='" + folder.path().string() + "'\n";
  for (const Command& command : commands) {
    script += command.text + "\nprintf '\\n%s %d\\n' '" + std::string(kEndOfCommand) + "' \"$?\"\n";
  }
  return script;
}

struct CommandOutput {
  std::vector<std::string> lines;
  int status = -1;
};

// What each command of a block printed, up to its end line.
std::vector<CommandOutput> command_outputs(const std::string& output) {
  std::vector<CommandOutput> outputs(1);
  for (const std::string& line : lines_of(output)) {
    if (line.starts_with(kEndOfCommand)) {
      outputs.back().status = std::stoi(line.substr(kEndOfCommand.size()));
      outputs.emplace_back();
    } else {
      outputs.back().lines.push_back(line);
    }
  }
  outputs.pop_back();  // after the last end line: nothing
  return outputs;
}

TEST(ReadmeExamples, EveryExamplePrintsWhatTheReadmeShows) {
  int examples = 0;
  for (const CodeBlock& block : readme_blocks()) {
    if (!block.is_example()) continue;
    ++examples;
    const ScratchFolder folder("splane-readme");
    place_run_script(folder);
    const std::vector<Command> commands = commands_of(block);
    const ProgramRun run = run_shell_command(block_script(commands, folder), folder.path());
    EXPECT_FALSE(run.timed_out) << "README.md:" << block.line;
    const std::vector<CommandOutput> outputs = command_outputs(run.output);
    ASSERT_EQ(outputs.size(), commands.size()) << "README.md:" << block.line << "\n" << run.output;
    for (size_t i = 0; i < commands.size(); ++i) {
      const std::string where = "README.md:" + std::to_string(block.line) + ": " + commands[i].text;
      std::string printed;
      for (const std::string& line : outputs[i].lines) printed += line + "\n";
      EXPECT_EQ(outputs[i].status, 0) << where << "\n" << printed;
      EXPECT_TRUE(output_matches(outputs[i].lines, commands[i].quoted)) << where << "\nprints\n" << printed;
    }
  }
  EXPECT_GE(examples, 6);
}

// Every program has an example, and no block outside the examples feeds a
// program a script, so no example escapes the run above. (The blocks that
// build, install or start a program by hand are instructions, not
// examples.)
TEST(ReadmeExamples, EveryProgramIsRunAndEveryScriptedRunIsAnExample) {
  const std::vector<CodeBlock> blocks = readme_blocks();
  for (const char* program : kProgramNames) {
    const std::regex fed(std::string("\\|\\s*([A-Z_]+=\\S*\\s+)*\\./run ") + program + "\\b");
    bool shown = false;
    for (const CodeBlock& block : blocks) {
      for (const std::string& line : block.lines) {
        if (!std::regex_search(line, fed)) continue;
        shown = shown || block.is_example();
        EXPECT_TRUE(block.is_example()) << "README.md:" << block.line << " runs " << program << " unchecked";
      }
    }
    EXPECT_TRUE(shown) << program << " has no example in README.md";
  }
}

// The matching itself, on the cases that the README's examples lean on.
TEST(ReadmeExamples, QuotedLinesMatchWhatWasPrinted) {
  const std::vector<std::string> printed = {"\f", " K 1  1 :  2", "", "X =   5.000E-02        curve", " end"};
  struct MatchCase {
    std::vector<std::string> quoted;
    bool matches;
  };
  const MatchCase cases[] = {
      {{"...", "X =   5.000E-02", "..."}, true},
      {{"...", "X =   5.000E-0", "..."}, false},  // a number cut short
      {{"...", " K 1  1 :  2", "", "X =   5.000E-02", " end"}, true},
      {{"...", " K 1  1 :  2", "X =   5.000E-02", "..."}, false},  // a line left out without "..."
      {{"...", " end", "..."}, true},
      {{"...", " K 1  1 :  2"}, false},                    // not at the end
      {{" K 1  1 :  2", "..."}, false},                    // not at the start
      {{"...", " end", "X =   5.000E-02", "..."}, false},  // out of order
      {{"...", " K 1…2", "..."}, true},                    // the text between left out
      {{"...", " K 1…3", "..."}, false},
      {{"...", " K 1  1 :  2…2", "..."}, false},  // "…" stands for no more than the line holds
      {{"..."}, true},
      {{}, false},
  };
  for (const MatchCase& c : cases) {
    std::string shown;
    for (const std::string& line : c.quoted) shown += line + "|";
    EXPECT_EQ(output_matches(printed, c.quoted), c.matches) << shown;
  }
  EXPECT_TRUE(output_matches({}, {}));
}

}  // namespace
}  // namespace splane
