#include "machine/standard_io.h"

#include <unistd.h>

#include <csignal>

#include "machine/stream_presenter.h"
#include "machine/terminal_presenter.h"

namespace splane {

StandardIo open_standard_io() {
  // A reader that closes our output must not kill the program mid-file.
  std::signal(SIGPIPE, SIG_IGN);
  StandardIo io;
  if (::isatty(0) && ::isatty(1)) {
    io.presenter = std::make_unique<TerminalPresenter>(0, 1);
    return io;
  }
  io.input = std::make_unique<FdSource>(0);
  io.output = std::make_unique<FdSink>(1);
  io.presenter = std::make_unique<StreamPresenter>(*io.input, *io.output);
  return io;
}

}  // namespace splane
