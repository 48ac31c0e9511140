/*
 * Buffers input for look-ahead and writes output to a descriptor. The reading methods call receive
 * only while the buffer lacks bytes and the end is unseen, with timeout 0 to test and -1 to wait;
 * FdSource implements it by poll and read.
 */
#include "machine/io/byte_io.h"

#include <unistd.h>

#include <cerrno>

#include "machine/model/write_all.h"
#include "machine/terminal/poll_read.h"

namespace splane {

bool ByteSource::ready() {
  if (buffered() == 0 && !ended_) receive(0);
  return buffered() > 0 || ended_;
}

void ByteSource::take_in_arrived() {
  if (!ended_) receive(0);
}

void ByteSource::wait() {
  while (buffered() == 0 && !ended_) receive(-1);
}

int ByteSource::peek() {
  wait();
  return buffered() == 0 ? -1 : static_cast<unsigned char>(buffer_[start_]);
}

int ByteSource::get() {
  const int byte = peek();
  if (byte >= 0) take(1);
  return byte;
}

std::string_view ByteSource::look_ahead(size_t count) {
  while (buffered() < count && !ended_) receive(-1);
  // The view points into the buffer, so a later take or receive can invalidate it.
  return std::string_view(buffer_).substr(start_);
}

void ByteSource::take(size_t count) {
  start_ += count;
  // The taken bytes are dropped once they are many, or all of the buffer.
  if (start_ == buffer_.size() || start_ > 4096) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
}

void FdSource::receive(int timeout_ms) {
  std::string bytes;
  // Bytes that come along with the end are still appended and read before -1 appears.
  if (poll_and_read(fd_, -1, timeout_ms, bytes).ended) mark_ended();
  append(bytes);
}

void FdSink::write(std::string_view bytes) {
  if (failed_) return;
  if (const int error = write_all(fd_, bytes); error != 0) {
    failed_ = true;
    throw OutputFailed{error};
  }
}

}  // namespace splane
