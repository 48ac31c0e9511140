/*
 * Hands the model's queued tones to the sound device in order, and lets them sound out only at a
 * normal ending.
 */
#include "machine/sound/speaker_device.h"

namespace splane {

void SpeakerDevice::present(const Model& model, std::span<const ScreenEvent> events) {
  // Tones go first, as the wait announced next closes their group.
  follow(model, events);
  sound_->awaiting_input();
}

void SpeakerDevice::follow(const Model& model, std::span<const ScreenEvent> /*events*/) {
  for (const Tone& tone : model.speaker.queued()) sound_->play(tone);
}

void SpeakerDevice::finish(RunEnding ending) {
  if (ending == RunEnding::normal) {
    sound_->finish();
  } else {
    sound_->silence();
  }
}

}  // namespace splane
