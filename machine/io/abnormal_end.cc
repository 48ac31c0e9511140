#include "machine/io/abnormal_end.h"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <string_view>

#include "machine/model/utf8.h"
#include "machine/model/visible_text.h"
#include "machine/model/write_all.h"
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

void write_error(std::string_view text) { write_all(STDERR_FILENO, text); }

// An exception's text is no text of ours (it may carry a path from the
// environment): it is shown by the one rule for such text, a character at
// a time, without allocating, since memory may be what ran out.
void write_visible(std::string_view text) {
  constexpr size_t kLongest = 200;
  for_each_character(text.substr(0, kLongest), [](char32_t c) {
    char bytes[4];
    write_error({bytes, encode_utf8(visible_character(c), bytes)});
  });
}

[[noreturn]] void end_with(const char* what) {
  give_terminal_back_now();
  write_error({program_name.text, program_name.length});
  write_error(": stopped by an unexpected error");
  if (what != nullptr) {
    write_error(": ");
    write_visible(what);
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
