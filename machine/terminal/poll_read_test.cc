/*
 * Runs poll_and_read against real pipes, one as the input and one as the wake descriptor. One
 * string gathers the input throughout, so each check also shows that bytes are appended after the
 * earlier ones.
 */
#include "machine/terminal/poll_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace splane {
namespace {

struct Pipe {
  Pipe() {
    EXPECT_EQ(::pipe(fds), 0);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    close_write();
    ::close(fds[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void put(std::string_view bytes) const {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void close_write() {
    if (fds[1] >= 0) ::close(fds[1]);
    // Marks the end as closed, so the destructor does not close it a second time.
    fds[1] = -1;
  }
  int read_end() const { return fds[0]; }
  int fds[2] = {-1, -1};
};

TEST(PollAndRead, BytesAWakeTheEndOrNothing) {
  Pipe input;
  Pipe wake;
  std::string got;

  // A timeout of 0 returns at once; -1 here would block for good, as both pipes are empty.
  PolledInput polled = poll_and_read(input.read_end(), wake.read_end(), 0, got);
  EXPECT_FALSE(polled.bytes || polled.ended || polled.woken) << "nothing waits";

  input.put("ab\x1b[C");
  polled = poll_and_read(input.read_end(), wake.read_end(), -1, got);
  EXPECT_TRUE(polled.bytes);
  EXPECT_FALSE(polled.ended);
  EXPECT_EQ(got, "ab\x1b[C");

  wake.put("w");
  // The wake byte is reported but not read, so it stays in its pipe.
  polled = poll_and_read(input.read_end(), wake.read_end(), -1, got);
  EXPECT_TRUE(polled.woken);
  EXPECT_FALSE(polled.bytes || polled.ended);

  // Without a wake descriptor only the input counts.
  polled = poll_and_read(input.read_end(), -1, 0, got);
  EXPECT_FALSE(polled.woken);

  input.put("c");
  input.close_write();
  // A byte written before the close still arrives first; the end shows only at the next read,
  // which returns 0.
  polled = poll_and_read(input.read_end(), -1, -1, got);
  EXPECT_TRUE(polled.bytes);
  EXPECT_EQ(got, "ab\x1b[Cc");
  polled = poll_and_read(input.read_end(), -1, -1, got);
  EXPECT_TRUE(polled.ended) << "the writer has gone";
  EXPECT_FALSE(polled.bytes);
}

TEST(PollAndRead, AClosedDescriptorEndsTheInputInsteadOfWaitingForever) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  std::string got;
  // Poll flags the closed descriptor at once despite the endless timeout, and the read then fails
  // with EBADF, which counts as the end.
  const PolledInput polled = poll_and_read(fds[0], -1, -1, got);
  EXPECT_TRUE(polled.ended);
  EXPECT_FALSE(polled.bytes);
}

}  // namespace
}  // namespace splane
