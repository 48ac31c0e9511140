// The speaker: tones queue up in order and never hold the program up. The
// model keeps every tone so a test can read them back.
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
  void play(Tone tone) { tones_.push_back(tone); }
  const std::vector<Tone>& tones() const { return tones_; }

 private:
  std::vector<Tone> tones_;
};

}  // namespace splane
