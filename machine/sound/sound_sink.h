// Where the samples of the tones go: the sound device, or a file. The tone
// player hands a sink the tones' samples in order, block by block, from a
// thread of its own, and never from two threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace splane {

class SoundSink {
 public:
  virtual ~SoundSink() = default;

  // Takes the next samples, waiting (boundedly) while the device is busy.
  // Returns false once the sink has failed for good; failure() says why.
  // Gives up waiting, dropping the rest of the block, as soon as stop is
  // set.
  virtual bool write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) = 0;
  // Nothing more is queued for now: what was written is to be heard
  // without waiting for more to come.
  virtual void idle() {}
  // The program ends: lets what was written be heard, returning early
  // when stop is set.
  virtual void drain(const std::atomic<bool>& /*stop*/) {}
  // Stops at once: what was written and not heard yet is dropped.
  virtual void drop() {}
  // Why the last write failed, in a few words for a one-line message.
  virtual std::string failure() const = 0;
  // Why the sink is given up when it stays inside its device (an open, a
  // write, a close) past the player's bound; asked before it plays.
  virtual std::string unanswered() const { return "the device did not answer in time"; }
};

}  // namespace splane
