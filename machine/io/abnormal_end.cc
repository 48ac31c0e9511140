#include "machine/io/abnormal_end.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>

#include "machine/terminal/terminal_modes.h"

namespace splane {
namespace {

static_assert(kAbnormalEndStatus == 128 + SIGABRT);

// The program's name, copied where the handlers reach it without
// allocating.
struct ProgramName {
  char text[64]{};
  size_t length = 0;
};

ProgramName program_name;

void write_error(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDERR_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void write_error(const char* text) { write_error(text, std::strlen(text)); }

// An exception's text is no text of ours: only printable ASCII goes out,
// so nothing in it can steer the terminal.
void write_printable(const char* text) {
  char line[200];
  size_t length = 0;
  for (; text[length] != '\0' && length < sizeof line; ++length) {
    const char c = text[length];
    line[length] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  write_error(line, length);
}

[[noreturn]] void end_with(const char* what) {
  give_terminal_back_now();
  write_error(program_name.text, program_name.length);
  write_error(": stopped by an unexpected error");
  if (what != nullptr) {
    write_error(": ");
    write_printable(what);
  }
  write_error("\n");
  ::_exit(kAbnormalEndStatus);
}

[[noreturn]] void end_on_terminate() {
  if (const std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& error) {
      end_with(error.what());
    } catch (...) {
      end_with("an exception of no standard kind");
    }
  }
  end_with(nullptr);
}

extern "C" void end_on_abort(int) { end_with("abort"); }

}  // namespace

void end_abnormally_as(std::string_view program) {
  program_name.length = program.copy(program_name.text, sizeof program_name.text);
  std::set_terminate(end_on_terminate);
  struct sigaction abort_action {};
  abort_action.sa_handler = end_on_abort;
  // Should the way out abort again, the second one ends the process as it
  // would have.
  abort_action.sa_flags = SA_RESETHAND;
  sigfillset(&abort_action.sa_mask);
  ::sigaction(SIGABRT, &abort_action, nullptr);
}

}  // namespace splane
