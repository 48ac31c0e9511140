// The presenter for this process's own standard input and output: the
// terminal presenter when both are terminals, the stream presenter for
// anything else (a pipe, a file). SPLANE_GRAPHICS=braille keeps a terminal
// that draws sixel images to braille cells.
#pragma once

#include <memory>

#include "machine/byte_io.h"
#include "machine/presenter.h"

namespace splane {

// The stream presenter reads and writes through input and output; the
// terminal presenter talks to the terminal itself and leaves them empty.
struct StandardIo {
  std::unique_ptr<ByteSource> input;
  std::unique_ptr<ByteSink> output;
  std::unique_ptr<Presenter> presenter;
  bool terminal = false;  // the terminal presenter was chosen
};

StandardIo open_standard_io();

}  // namespace splane
