/*
 * Decides what a program does with its command line before any dialogue starts.
 * answer_command_line turns argv into views and passes them to answer_arguments, which picks an
 * action and its text without writing anything. The text then goes to the output or error stream
 * and an exit status comes back, or no status when the program is to run. The help text is put
 * together from fixed parts and parts that depend on what the program plots or exports.
 */
#include "common/program_arguments.h"

#include <vector>

#include "common/program_runner.h"
#include "machine/model/visible_text.h"

#ifndef SPLANE_VERSION
#error "SPLANE_VERSION is set by the build from the project's version"
#endif

namespace splane {
namespace {

// -h is what most command-line tools take for help, so a user who tries it
// gets the help rather than a refusal.
bool is_help(std::string_view argument) { return argument == "--help" || argument == "-h"; }

// Lists the settings that apply to this program. The program's name is set into the file names
// shown, so the line breaks in the literals are placed around a name of varying length.
std::string environment_text(const ProgramAbout& about) {
  const std::string name(about.name);
  std::string text = "Environment:\n";
  if (about.plots) {
    text +=
        "  SPLANE_GRAPHICS=braille|sixel|kitty\n"
        "      draw the plots in braille characters, as sixel images or as kitty\n"
        "      graphics images, whatever the terminal answers (any other value:\n"
        "      as the terminal's answers say)\n";
  }
  // The same variable is described in two ways: a plotting program saves its graphics screens by
  // itself and on F12, the others on F12 only.
  if (about.plots) {
    text +=
        "  SPLANE_SNAPSHOT_DIR=DIR\n"
        "      save each graphics screen, as it is left, in DIR as\n"
        "      " +
        name +
        "-N.png, N the next number not yet taken there; F12 on a\n"
        "      terminal saves the screen in DIR too (without the setting, in the\n"
        "      current directory)\n";
  } else {
    text +=
        "  SPLANE_SNAPSHOT_DIR=DIR\n"
        "      F12 on a terminal saves the screen in DIR as " +
        name +
        "-N.png, N the next\n"
        "      number not yet taken there (without the setting, in the current\n"
        "      directory)\n";
  }
  text +=
      "  SPLANE_SOUND=MODE\n"
      "      auto (the default: tones on a terminal only), on, off, bell (the\n"
      "      terminal's bell), or FILE.wav to record the tones in that file\n"
      "  SPLANE_HISTORY=off\n"
      "      keep no history of the answers typed on a terminal (it is kept in\n"
      "      $XDG_STATE_HOME/splane/" +
      name +
      ".history, and in\n"
      "      ~/.local/state/splane/" +
      name + ".history when XDG_STATE_HOME is not set)\n";
  if (about.exports) {
    text +=
        "  SPLANE_EXPORT_DIR=DIR\n"
        "      write the results as CSV files DIR/" +
        name + "-N.csv\n";
  }
  return text;
}

}  // namespace

// The keys of the plot cursor, for the programs that plot.
std::string plot_keys_text(const ProgramAbout& about) {
  // Empty for a program without plots. Otherwise the text ends with its own blank line, so
  // help_text can join it in either case without a gap too many or too few.
  if (!about.plots) return "";
  return "Keys on a plot:\n"
         "  Right, Left   step the cursor one point (so does the mouse wheel)\n"
         "  PgDn, PgUp    step ten points (so do Ctrl-Right and Ctrl-Left)\n"
         "  Home, End     go to the first or the last point\n"
         "  a click       on a terminal, go to the point nearest it\n"
         "  Tab           step to the next landmark read off the plot (crossovers,\n"
         "                margins, peak, settling time ...), its exact figures beside it\n"
         "  Shift-Tab     step to the landmark before\n"
         "  ESC           leave the cursor for the question after the plot\n"
         "\n";
}

// SPLANE_VERSION is joined to the neighbouring literals by the compiler, so the build must define
// it as a quoted string.
std::string version_text(std::string_view program) { return std::string(program) + " (splane) " SPLANE_VERSION "\n"; }

std::string help_text(const ProgramAbout& about) {
  const std::string name(about.name);
  // The exit statuses further down are plain text and do not follow the kExit constants; a change
  // to those has to be made here as well.
  return "Usage: " + name + " [--help | --version]\n\n" + std::string(about.summary) + "\n" + name +
         " asks its questions one at a time. On a terminal it takes the\n"
         "terminal over: type each answer and press Enter; Ctrl-D at an empty answer\n"
         "ends the program, Ctrl-C interrupts it. Otherwise it reads the answers line\n"
         "by line from standard input and writes a transcript to standard output.\n"
         "\n"
         "Options:\n"
         "  -h, --help  show this help and exit\n"
         "  --version   show the version and exit\n"
         "\n" +
         plot_keys_text(about) + environment_text(about) +
         "\n"
         "Exit status:\n"
         "  0    the dialogue ended normally\n"
         "  1    a failure stop (through a pipe its message also goes to standard\n"
         "       error), or input ended while an answer or a key was awaited\n"
         "  2    a bad command-line argument\n"
         "  130  interrupted by Ctrl-C\n"
         "\n"
         "The manual: man " +
         name + ", and man 7 splane for the whole suite.\n";
}

// Help and version are accepted only as the sole argument; with no arguments the program runs.
// Everything else is refused, with a message that names one argument.
ArgumentsAnswer answer_arguments(const ProgramAbout& about, std::span<const std::string_view> arguments) {
  if (arguments.empty()) return {ArgumentsAction::run, ""};
  const std::string_view first = arguments[0];
  if (arguments.size() == 1 && is_help(first)) return {ArgumentsAction::help, help_text(about)};
  if (arguments.size() == 1 && first == "--version") return {ArgumentsAction::version, version_text(about.name)};
  // The one that cannot be taken: the first unless it was a good one
  // followed by more.
  const bool first_is_known = is_help(first) || first == "--version";
  // arguments[1] exists here: a known first argument standing alone has already returned above. So
  // "--help extra" names extra, "extra --help" names extra too, and "--help --version" names
  // --version.
  const std::string_view refused = first_is_known ? arguments[1] : first;
  const std::string name(about.name);
  return {ArgumentsAction::refuse,
          name + ": unexpected argument '" + visible_text(refused) + "' (see " + name + " --help)\n"};
}

std::optional<int> answer_command_line(const ProgramAbout& about, int argc, const char* const* argv,
                                       std::ostream& output, std::ostream& errors) {
  // Skips the program's name in argv[0]. With argc 0 both ends are argv itself, giving an empty
  // list instead of a range that starts past its end. The views point into argv and copy nothing.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  const ArgumentsAnswer answer = answer_arguments(about, arguments);
  switch (answer.action) {
    // No status tells the caller to go on and run the program.
    case ArgumentsAction::run: return std::nullopt;
    case ArgumentsAction::refuse: errors << answer.text << std::flush; return kExitBadArgument;
    case ArgumentsAction::help:
    // The stream is tested after the flush, so help or version text that could not be written, to
    // a full disk for instance, ends in the failure status.
    case ArgumentsAction::version: output << answer.text << std::flush; return output ? kExitNormal : kExitFailure;
  }
  return kExitFailure;
}

}  // namespace splane
