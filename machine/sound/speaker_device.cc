/*
 * Hands the model's tones to the sound device; played_ lasts between calls, so each present starts
 * after the last tone already handed over.
 */
#include "machine/sound/speaker_device.h"

#include <vector>

namespace splane {

void SpeakerDevice::present(const Model& model, std::span<const ScreenEvent> /*events*/) {
  const std::vector<Tone>& tones = model.speaker.tones();
  for (; played_ < tones.size(); ++played_) sound_->play(tones[played_]);
  sound_->awaiting_input();
}

void SpeakerDevice::finish(RunEnding ending) {
  if (ending == RunEnding::normal) {
    sound_->finish();
  } else {
    sound_->silence();
  }
}

}  // namespace splane
