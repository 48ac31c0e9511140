#include "machine/terminal/terminal_session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace splane {

TerminalSession::TerminalSession(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd), modes_(input_fd, output_fd) {}

bool TerminalSession::fill(int timeout_ms) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {modes_.wake_fd(), POLLIN, 0}};
  const int ready = ::poll(fds, modes_.wake_fd() >= 0 ? 2 : 1, timeout_ms);
  follow_signals();
  if (ready <= 0 || fds[0].revents == 0) return false;
  char chunk[4096];
  const ssize_t got = ::read(input_fd_, chunk, sizeof chunk);
  if (got > 0) {
    input_.append(chunk, static_cast<size_t>(got));
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  input_ended_ = true;  // the terminal hung up
  return true;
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
