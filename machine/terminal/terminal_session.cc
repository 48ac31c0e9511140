#include "machine/terminal/terminal_session.h"

#include <unistd.h>

#include <cerrno>

#include "machine/terminal/poll_read.h"

namespace splane {

TerminalSession::TerminalSession(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd), modes_(input_fd, output_fd) {}

bool TerminalSession::fill(int timeout_ms) {
  const PolledInput got = poll_and_read(input_fd_, modes_.wake_fd(), timeout_ms, input_);
  // Emptied before the notes are read: a signal after it wakes the next wait.
  if (got.woken) modes_.drain_wake();
  follow_signals();
  if (got.ended) input_ended_ = true;  // the terminal hung up
  return got.bytes || got.ended;
}

void TerminalSession::follow_signals() {
  const bool continued = modes_.take_continue();
  const bool resized = modes_.take_resize();
  if (continued) {
    if (continued_) continued_();
  } else if (resized && window_changed_) {
    window_changed_();
  }
}

bool TerminalSession::wait_for_byte() {
  while (input_.empty() && !input_ended_) fill(-1);
  return !input_.empty();
}

void TerminalSession::send(std::string_view bytes) const { write_out(bytes, false); }

void TerminalSession::send_graphics(std::string_view bytes) const { write_out(bytes, true); }

void TerminalSession::write_out(std::string_view bytes, bool graphics) const {
  while (!bytes.empty()) {
    // Stopped before or in the middle: the rest of a picture would land on
    // the shell's screen, and the graphics screen is drawn again whole.
    if (graphics && modes_.continue_noted()) return;
    const ssize_t n = ::write(output_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal has gone; nothing left to show it
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace splane
