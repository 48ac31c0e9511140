#include "machine/io/standard_io.h"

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
GraphicsChoice graphics_choice() {
  const char* setting = std::getenv("SPLANE_GRAPHICS");
  if (setting == nullptr) return GraphicsChoice::automatic;
  const std::string_view named(setting);
  if (named == "braille") return GraphicsChoice::braille;
  if (named == "sixel") return GraphicsChoice::sixel;
  if (named == "kitty") return GraphicsChoice::kitty;
  return GraphicsChoice::automatic;
}

}  // namespace

StandardIo::StandardIo() = default;
StandardIo::~StandardIo() = default;
StandardIo::StandardIo(StandardIo&&) noexcept = default;

StandardIo open_standard_io() {
  // A reader that closes our output must not kill the program mid-file:
  // the failed write (EPIPE) ends it instead, once no file is half written.
  std::signal(SIGPIPE, SIG_IGN);
  StandardIo io;
  if (::isatty(0) && ::isatty(1)) {
    io.terminal_session = std::make_unique<TerminalSession>(0, 1);
    io.keyboard = std::make_unique<TerminalKeyboard>(*io.terminal_session);
    io.display = std::make_unique<TerminalDisplay>(*io.terminal_session, graphics_choice());
    io.terminal = true;
    return io;
  }
  io.input = std::make_unique<FdSource>(0);
  io.output = std::make_unique<FdSink>(1);
  io.keyboard = std::make_unique<StreamKeyboard>(*io.input);
  io.display = std::make_unique<StreamDisplay>(*io.output);
  return io;
}

}  // namespace splane
