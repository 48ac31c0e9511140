// Byte input and output under the stream's keyboard and display: a file
// descriptor (the tests' strings are in machine/testing/string_bytes.h). Input is buffered so the keyboard
// can look ahead, and waiting for input blocks in poll rather than
// spinning.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "machine/device.h"

namespace splane {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // True when a byte, or the end of input, can be taken without blocking.
  bool ready();
  // Blocks until ready().
  void wait();
  // The next byte without taking it, or -1 at the end of input; blocks.
  int peek();
  // Takes the next byte, or -1 at the end of input; blocks.
  int get();
  // The bytes not yet taken: at least `count` of them, unless the input
  // ends first; blocks until then.
  std::string_view look_ahead(size_t count);
  // Takes `count` bytes that look_ahead has shown.
  void take(size_t count);
  // Takes into the buffer what has arrived by now; never waits.
  void take_in_arrived();
  // The bytes that have arrived and are not yet taken; never waits.
  std::string_view received() const { return std::string_view(buffer_).substr(start_); }
  // True once the end of input has been seen: nothing more will arrive.
  bool all_received() const { return ended_; }

 protected:
  // Appends to the buffer what has arrived within timeout_ms (-1: waits
  // until something comes), or marks the end of input.
  virtual void receive(int timeout_ms) = 0;
  void append(std::string_view bytes) { buffer_.append(bytes); }
  void mark_ended() { ended_ = true; }

 private:
  size_t buffered() const { return buffer_.size() - start_; }

  std::string buffer_;
  size_t start_ = 0;  // the bytes before it are taken
  bool ended_ = false;
};

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}

 protected:
  void receive(int timeout_ms) override;

 private:
  int fd_;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Writes everything it is given. The first failed write throws
// OutputFailed; every later write is dropped, so ending the program can
// still try to finish its view without failing again.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
  bool failed_ = false;
};

}  // namespace splane
