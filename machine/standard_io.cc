#include "machine/standard_io.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "machine/stream_presenter.h"
#include "machine/terminal_presenter.h"

namespace splane {
namespace {

// Pixel pictures are the terminal's own: they cannot be selected and
// copied like the read-out's digits, and a recording of the session (script,
// asciinema) or a terminal multiplexer that claims sixel graphics may not
// show them. The setting keeps such a user on braille cells.
GraphicsChoice graphics_choice() {
  const char* setting = std::getenv("SPLANE_GRAPHICS");
  return setting != nullptr && std::string_view(setting) == "braille" ? GraphicsChoice::braille
                                                                      : GraphicsChoice::automatic;
}

}  // namespace

StandardIo open_standard_io() {
  // A reader that closes our output must not kill the program mid-file:
  // the failed write (EPIPE) ends it instead, once no file is half written.
  std::signal(SIGPIPE, SIG_IGN);
  StandardIo io;
  if (::isatty(0) && ::isatty(1)) {
    io.presenter = std::make_unique<TerminalPresenter>(0, 1, graphics_choice());
    io.terminal = true;
    return io;
  }
  io.input = std::make_unique<FdSource>(0);
  io.output = std::make_unique<FdSink>(1);
  io.presenter = std::make_unique<StreamPresenter>(*io.input, *io.output);
  return io;
}

}  // namespace splane
