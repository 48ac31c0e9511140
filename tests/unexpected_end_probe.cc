// A program for the tests of an end that no one expected, run like the
// others through run_on_standard_io: it asks how to fail, shows the
// graphics screen, and at the first key there fails that way, with
// nothing of its own to catch it.
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <thread>

#include "common/program_main.h"

namespace {

constexpr splane::ProgramAbout kAbout{.name = "unexpected_end_probe",
                                      .summary = "Fails in a way no one expected, at the first key on its plot.\n"};

int fail_at_a_key(splane::Console& console) {
  const std::string way = console.input_text(" Way to fail ");
  console.set_screen_mode(splane::ScreenMode::graphics);
  console.print_text("Press a key");
  do {
    console.wait_for_key();
  } while (console.read_key().empty());
  if (way == "memory") throw std::bad_alloc();
  if (way == "thread") {
    // The exception's text steers a terminal if it reaches one raw.
    std::thread([] { throw std::runtime_error("\x1b]0;pwned\x07 elsewhere"); }).join();
  }
  if (way == "abort") std::abort();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return splane::run_on_standard_io(kAbout, fail_at_a_key, argc, argv); }
