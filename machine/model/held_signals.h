// The ending signals held off while a file is replaced: interrupting,
// terminating, hang-up and quit signals wait while a file is written and
// while a new one exists under its temporary name, and take effect once it
// has become the file or is removed again, so no such way out leaves a
// half-written file or a temporary one behind.
#pragma once

#include <pthread.h>

#include <csignal>

namespace splane {

class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace splane
