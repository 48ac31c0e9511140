#include "machine/io/standard_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "machine/io/stream_display.h"
#include "machine/io/stream_keyboard.h"
#include "machine/terminal/terminal_display.h"
#include "machine/terminal/terminal_keyboard.h"
#include "machine/terminal/terminal_session.h"

namespace splane {
namespace {

// Pixel pictures are the terminal's own: they cannot be selected and
// copied like the read-out's digits, and a recording of the session (script,
// asciinema) or a terminal multiplexer that claims pixel graphics may not
// show them. The setting keeps such a user on braille cells, or names the
// pictures a terminal draws that does not answer the queries; any other
// value leaves the choice to the answers.
// iTerm2 answers the kitty query, but its kitty images have been found
// unreliable by other programs; it draws sixel images well, so where it
// says it draws both, it gets those.
GraphicsChoice graphics_choice() {
  const char* program = std::getenv("TERM_PROGRAM");
  const GraphicsChoice open = program != nullptr && std::string_view(program) == "iTerm.app"
                                  ? GraphicsChoice::automatic_sixel_first
                                  : GraphicsChoice::automatic;
  const char* setting = std::getenv("SPLANE_GRAPHICS");
  if (setting == nullptr) return open;
  const std::string_view named(setting);
  if (named == "braille") return GraphicsChoice::braille;
  if (named == "sixel") return GraphicsChoice::sixel;
  if (named == "kitty") return GraphicsChoice::kitty;
  return open;
}

// Whether the two descriptors are one terminal device.
bool same_terminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  if (::isatty(a) == 0 || ::isatty(b) == 0 || ::fstat(a, &first) != 0 || ::fstat(b, &second) != 0) return false;
  return first.st_rdev == second.st_rdev;
}

void open_terminal(StandardIo& io, int output_fd, std::string_view program) {
  io.terminal_session = std::make_unique<TerminalSession>(0, output_fd);
  io.keyboard = std::make_unique<TerminalKeyboard>(*io.terminal_session, History::for_program(program));
  io.terminal = true;
}

}  // namespace

class StandardIo::OpenedTerminal {
 public:
  explicit OpenedTerminal(int fd) : fd_(fd) {}
  ~OpenedTerminal() { ::close(fd_); }
  OpenedTerminal(const OpenedTerminal&) = delete;
  OpenedTerminal& operator=(const OpenedTerminal&) = delete;

 private:
  int fd_;
};

StandardIo::StandardIo() = default;
StandardIo::~StandardIo() = default;
StandardIo::StandardIo(StandardIo&&) noexcept = default;

StandardIo open_standard_io(std::string_view program) {
  // A reader that closes our output must not kill the program mid-file:
  // the failed write (EPIPE) ends it instead, once no file is half written.
  std::signal(SIGPIPE, SIG_IGN);
  StandardIo io;
  if (::isatty(0) && ::isatty(1)) {
    open_terminal(io, 1, program);
    io.display = std::make_unique<TerminalDisplay>(*io.terminal_session, graphics_choice());
    io.errors_on_terminal = same_terminal(1, 2);
    return io;
  }
  io.output = std::make_unique<FdSink>(1);
  io.display = std::make_unique<StreamDisplay>(*io.output);
  if (::isatty(0)) {
    // The keys come from the terminal the user types at; its dialogue is
    // shown where the user looks, which is that same terminal.
    const int opened = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (opened >= 0) io.opened_terminal = std::make_unique<StandardIo::OpenedTerminal>(opened);
    const int shown_on = opened >= 0 ? opened : (::isatty(2) ? 2 : -1);
    if (shown_on >= 0) {
      open_terminal(io, shown_on, program);
      io.dialogue_display = std::make_unique<TerminalDisplay>(*io.terminal_session, graphics_choice());
      io.errors_on_terminal = shown_on == 2 || same_terminal(0, 2);
      return io;
    }
  }
  io.input = std::make_unique<FdSource>(0);
  io.keyboard = std::make_unique<StreamKeyboard>(*io.input);
  return io;
}

}  // namespace splane
