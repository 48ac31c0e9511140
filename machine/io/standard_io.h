// The keyboard and the display of this process's own standard input and
// output: the terminal's when both are terminals, the stream's for
// anything else (a pipe, a file). Typed at a terminal with only the output
// sent elsewhere (`rootfind > roots.txt`), the keys are the terminal's and
// the dialogue is shown on the terminal (the controlling terminal, else
// standard error) while standard output gets the transcript a pipe would.
// SPLANE_GRAPHICS=braille keeps a terminal that draws sixel images to
// braille cells.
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

  // The terminal opened to show the dialogue on, closed once nothing
  // writes to it any more.
  class OpenedTerminal;
  std::unique_ptr<OpenedTerminal> opened_terminal;
  std::unique_ptr<ByteSource> input;
  std::unique_ptr<ByteSink> output;
  std::unique_ptr<TerminalSession> terminal_session;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Device> display;
  // The terminal's display beside the stream's, when only the output goes
  // elsewhere.
  std::unique_ptr<Device> dialogue_display;
  bool terminal = false;  // the keys are the terminal's
  // Standard error is the terminal the dialogue is shown on, so a line
  // written there would show on its screen.
  bool errors_on_terminal = false;
};

// `program` names the program whose history of answers the terminal's
// keyboard steps through.
StandardIo open_standard_io(std::string_view program);

}  // namespace splane
