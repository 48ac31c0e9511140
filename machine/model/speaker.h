// The speaker: tones queue up in order and never hold the program up. The
// queue holds only what the devices have not yet taken: the machine drops
// it once they have, so a long session keeps no tones behind it.
#pragma once

#include <vector>

namespace splane {

struct Tone {
  int hertz = 0;
  float ticks = 0;  // clock ticks of 1/18.2 second
  friend bool operator==(const Tone&, const Tone&) = default;
};

class Speaker {
 public:
  void play(Tone tone) { queued_.push_back(tone); }
  // The tones queued since the devices last took them, oldest first.
  const std::vector<Tone>& queued() const { return queued_; }
  // Every device has taken the queue.
  void forget_queued() { queued_.clear(); }

 private:
  std::vector<Tone> queued_;
};

}  // namespace splane
