// The one wait for input under the terminal's and the streams' keyboards:
// poll a file descriptor (and a wake pipe beside it) and read what it
// holds, so a wait blocks in poll rather than spinning.
#pragma once

#include <string>

namespace splane {

// What one wait brought.
struct PolledInput {
  bool bytes = false;  // bytes were appended
  bool ended = false;  // the input has ended: hung up, closed, or failed
  bool woken = false;  // the wake descriptor was readable
};

// Waits at most timeout_ms (-1: until something comes) for `fd`, or for
// `wake_fd` where it is not negative, and appends one read's bytes to
// `into`. A wait or a read broken off by a signal brings nothing.
PolledInput poll_and_read(int fd, int wake_fd, int timeout_ms, std::string& into);

}  // namespace splane
