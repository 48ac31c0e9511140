// Every tone, one after another, in a WAV file: PCM, mono, 16-bit, at the
// tones' fixed sample rate. The header is brought up to date after every
// block of samples, so whenever the program stops (even killed, with no
// chance to close the file) the file is a correct recording of all it
// played up to then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/sound/sound_sink.h"

namespace splane {

class WavSink : public SoundSink {
 public:
  // Creates the file (or empties it) with the header of an empty
  // recording. A name that is not a regular file (a FIFO, a device, a
  // folder) is refused at once. On failure returns nullptr and says why in
  // why.
  static std::unique_ptr<WavSink> create(const std::string& path, std::string& why);
  ~WavSink() override;
  WavSink(const WavSink&) = delete;
  WavSink& operator=(const WavSink&) = delete;

  bool write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) override;
  std::string failure() const override { return failure_; }
  std::string unanswered() const override { return "the file did not answer in time"; }

 private:
  explicit WavSink(int fd) : fd_(fd) {}
  bool write_header();

  int fd_;
  std::uint32_t data_bytes_ = 0;
  std::vector<unsigned char> bytes_;
  std::string failure_;
};

}  // namespace splane
