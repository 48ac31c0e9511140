// Byte input and output under the presenters: a file descriptor or, for the
// tests, a string. Input is buffered so a presenter can look ahead, and
// waiting for input blocks in poll rather than spinning.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace splane {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // True when a byte, or the end of input, can be taken without blocking.
  virtual bool ready() = 0;
  // Blocks until ready().
  virtual void wait() = 0;
  // The next byte without taking it, or -1 at the end of input; blocks.
  int peek();
  // Takes the next byte, or -1 at the end of input; blocks.
  int get();

 protected:
  std::deque<unsigned char> buffer_;
  bool ended_ = false;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) {
    buffer_.assign(bytes.begin(), bytes.end());
    ended_ = true;
  }
  bool ready() override { return true; }
  void wait() override {}
};

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  bool ready() override;
  void wait() override;

 private:
  bool fill(int timeout_ms);
  int fd_;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The output could not take what the program wrote: its reader has gone
// (EPIPE), the disk is full, the descriptor is closed. Nothing more can be
// shown, so the program ends.
struct OutputFailed {
  int error = 0;  // the errno of the failed write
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

void append_utf8(std::string& out, char32_t c);

}  // namespace splane
