// The speaker as a device of the machine: at each present it sounds the
// tones the console queued since the last one, and tells the sound device
// that the program now waits for input, which is where one group of tones
// ends. The tones start as soon as the console presents, which it does
// before every wait for an answer or a key; where the next answer is
// already there, they start all the same, in the group that goes on to
// the next wait.
#pragma once

#include <memory>
#include <span>

#include "machine/device.h"
#include "machine/sound/sound_device.h"

namespace splane {

class SpeakerDevice : public Device {
 public:
  explicit SpeakerDevice(std::unique_ptr<SoundDevice> sound) : sound_(std::move(sound)) {}

  void present(const Model& model, std::span<const ScreenEvent> events) override;
  void follow(const Model& model, std::span<const ScreenEvent> events) override;
  // A normal end lets the tones still queued sound out; a failure stop
  // or input that ran out silences them at once.
  void finish(RunEnding ending) override;

 private:
  std::unique_ptr<SoundDevice> sound_;
};

}  // namespace splane
