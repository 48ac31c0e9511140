/*
 * Buffers input from a descriptor, writes output until none is left, and encodes characters as
 * UTF-8. peek loops on wait, FdSource::wait loops on fill, and fill alone polls and reads.
 */
#include "machine/byte_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace splane {

int ByteSource::peek() {
  while (buffer_.empty() && !ended_) wait();
  return buffer_.empty() ? -1 : buffer_.front();
}

int ByteSource::get() {
  // -1 appears only once the buffer is empty, so bytes that arrived before the end are still
  // delivered.
  const int byte = peek();
  if (byte >= 0) buffer_.pop_front();
  return byte;
}

bool FdSource::fill(int timeout_ms) {
  if (!buffer_.empty() || ended_) return true;
  pollfd p{fd_, POLLIN, 0};
  const int n = ::poll(&p, 1, timeout_ms);
  // An interrupted poll counts as nothing yet; wait simply calls again.
  if (n < 0 && errno == EINTR) return false;
  // A timeout gives false, while a poll error ends the input so that wait cannot loop forever.
  if (n <= 0) return n < 0 ? (ended_ = true) : false;
  unsigned char chunk[4096];
  const ssize_t got = ::read(fd_, chunk, sizeof chunk);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {
    ended_ = true;
    return true;
  }
  buffer_.insert(buffer_.end(), chunk, chunk + got);
  return true;
}

bool FdSource::ready() { return fill(0); }

void FdSource::wait() {
  while (!fill(-1)) {
  }
}

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty() && !failed_) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      // A write of 0 bytes sets no errno, so EIO stands in.
      throw OutputFailed{n < 0 ? errno : EIO};
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// U+2801 takes the three-byte branch and gives E2 A0 81.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace splane
