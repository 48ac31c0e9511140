/*
 * Waits in one poll and makes at most one read, reporting bytes, end and wake separately.
 */
#include "machine/terminal/poll_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace splane {

PolledInput poll_and_read(int fd, int wake_fd, int timeout_ms, std::string& into) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  const int ready = ::poll(fds, wake_fd >= 0 ? 2 : 1, timeout_ms);
  PolledInput got;
  if (ready < 0) {
    // A wait that fails for any other reason would fail again at once.
    got.ended = errno != EINTR;
    return got;
  }
  got.woken = wake_fd >= 0 && fds[1].revents != 0;
  // Tests for any event, not just POLLIN: a hang-up or a bad descriptor has to reach the read,
  // which then reports the end.
  if (ready == 0 || fds[0].revents == 0) return got;
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n > 0) {
    into.append(chunk, static_cast<size_t>(n));
    got.bytes = true;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    got.ended = true;
  }
  return got;
}

}  // namespace splane
