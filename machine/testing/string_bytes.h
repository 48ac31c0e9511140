// Byte input and output on strings, for the tests, the fuzzers and the
// benchmarks: a script given as a whole, its input then ended, and what a
// display wrote kept as text.
#pragma once

#include <string>
#include <string_view>

#include "machine/io/byte_io.h"

namespace splane {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) {
    append(bytes);
    mark_ended();
  }

 protected:
  void receive(int) override {}
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace splane
