// The keyboard and the display of this process's own standard input and
// output: the terminal's when both are terminals, the stream's for
// anything else (a pipe, a file). SPLANE_GRAPHICS=braille keeps a terminal
// that draws sixel images to braille cells.
#pragma once

#include <memory>
#include <string_view>

#include "machine/device.h"
#include "machine/io/byte_io.h"
#include "machine/keyboard/keyboard.h"

namespace splane {

class TerminalSession;

// The stream's keyboard and display read and write through input and
// output; the terminal's share the terminal session. The members are
// destroyed in reverse order: the display gives the terminal its screen
// back before the session gives it its modes.
struct StandardIo {
  StandardIo();
  ~StandardIo();
  StandardIo(StandardIo&&) noexcept;
  StandardIo& operator=(StandardIo&&) = delete;

  std::unique_ptr<ByteSource> input;
  std::unique_ptr<ByteSink> output;
  std::unique_ptr<TerminalSession> terminal_session;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Device> display;
  bool terminal = false;  // the terminal's were chosen
};

// `program` names the program whose history of answers the terminal's
// keyboard steps through.
StandardIo open_standard_io(std::string_view program);

}  // namespace splane
