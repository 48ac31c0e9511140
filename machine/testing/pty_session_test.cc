// The pty harness itself, on the system's cat: what is typed reaches the
// program and what it sends reaches the display, whose answers go back;
// and no wait outlasts the time limit, nor a program its session.
#include "machine/testing/pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>

namespace splane {
namespace {

// A display that keeps what it was shown and answers each "?" with "!".
struct RecordingDisplay : PtyDisplay {
  std::string show(std::string_view output) override {
    shown += output;
    std::string answers;
    for (const char c : output) {
      if (c == '?') answers += "!";
    }
    return answers;
  }
  void resize(int rows, int columns) override { size = {rows, columns}; }
  std::string shown;
  std::pair<int, int> size;
};

constexpr const char* kCat = "/bin/cat";

TEST(PtySession, TypedBytesReachTheProgramAndWhatItSendsReachesTheDisplay) {
  RecordingDisplay display;
  PtySession session(kCat, {}, &display);
  // The line discipline echoes what is typed, and cat sends each line
  // back; each "?" shown is answered by the display, and its answers are
  // typed in turn.
  const auto marks = [&] { return std::count(display.shown.begin(), display.shown.end(), '!'); };
  ASSERT_TRUE(session.type("ask?\r"));
  ASSERT_TRUE(session.wait_until([&] { return marks() == 2; })) << display.shown;
  ASSERT_TRUE(session.type("\r"));
  ASSERT_TRUE(session.wait_until([&] { return marks() == 4 && display.shown.ends_with("\r\n!!\r\n"); }))
      << display.shown;
  EXPECT_EQ(display.shown, session.output());
  EXPECT_TRUE(same_modes(session.modes(), session.modes_before()));

  session.resize(30, 100);
  EXPECT_EQ(display.size, (std::pair<int, int>{30, 100}));
  session.type("\x04");  // end of input at the start of a line
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_FALSE(session.ended_by_signal());
  EXPECT_FALSE(session.timed_out());
}

TEST(PtySession, NoWaitOutlastsTheTimeLimitNorAProgramItsSession) {
  PtyOptions options;
  options.time_limit = std::chrono::milliseconds(200);
  pid_t pid = -1;
  {
    PtySession session(kCat, options);
    pid = session.pid();
    EXPECT_FALSE(session.wait_until([] { return false; }));
    // cat waits for input that never comes: it is killed at the limit.
    EXPECT_EQ(session.wait_exit(), 128 + SIGKILL);
    EXPECT_TRUE(session.timed_out());
    EXPECT_TRUE(session.ended_by_signal());
  }
  {
    PtySession session(kCat, options);
    pid = session.pid();
  }
  // Dropped while running: killed and waited for, so no such process is left.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(PtySession, AProgramThatIsNotThereIsRefused) {
  EXPECT_THROW(PtySession("/nonexistent/program"), std::runtime_error);
}

}  // namespace
}  // namespace splane
