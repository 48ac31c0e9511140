#include "machine/sound/speaker_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/testing/no_keys.h"

namespace splane {
namespace {

// What the speaker device asked of the sound, one word a call.
class SoundLog : public SoundDevice {
 public:
  explicit SoundLog(std::vector<std::string>& calls) : calls_(calls) {}
  void play(Tone tone) override { calls_.push_back(std::to_string(tone.hertz)); }
  void awaiting_input() override { calls_.push_back("wait"); }
  void finish() override { calls_.push_back("finish"); }
  void silence() override { calls_.push_back("silence"); }

 private:
  std::vector<std::string>& calls_;
};

// Each tone of the queue is played once, in order, at the first present
// after it was queued, and every present ends a group; the machine then
// drops the queue.
TEST(SpeakerDevice, PlaysEachQueuedToneOnceAtTheNextPresent) {
  std::vector<std::string> calls;
  SpeakerDevice device(std::make_unique<SoundLog>(calls));
  NoKeys keys;
  Machine machine(keys);
  machine.add_device(device);
  machine.present();
  machine.speaker().play({450, 5});
  machine.speaker().play({350, 5});
  machine.present();
  machine.present();
  machine.speaker().play({250, 0.7f});
  machine.present();
  EXPECT_EQ(calls, (std::vector<std::string>{"wait", "450", "350", "wait", "wait", "250", "wait"}));
  EXPECT_TRUE(machine.speaker().queued().empty());
}

// Where the next answer is already there, the tones start at once, and
// their group goes on to the next wait.
TEST(SpeakerDevice, TonesFollowedWithoutAWaitPlayAtOnceInTheGroupOfTheNextWait) {
  std::vector<std::string> calls;
  SpeakerDevice device(std::make_unique<SoundLog>(calls));
  NoKeys keys;
  Machine machine(keys);
  machine.add_device(device);
  machine.speaker().play({450, 5});
  machine.follow();
  machine.speaker().play({350, 5});
  machine.follow();
  machine.present();
  EXPECT_EQ(calls, (std::vector<std::string>{"450", "350", "wait"}));
  EXPECT_TRUE(machine.speaker().queued().empty());
}

TEST(SpeakerDevice, OnlyANormalEndLetsTheTonesPlayOut) {
  const struct {
    RunEnding ending;
    const char* call;
  } cases[] = {
      {RunEnding::normal, "finish"},
      {RunEnding::failure_stop, "silence"},
      {RunEnding::input_ended, "silence"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> calls;
    SpeakerDevice device(std::make_unique<SoundLog>(calls));
    device.finish(c.ending);
    EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.call;
  }
}

}  // namespace
}  // namespace splane
