// Plays tones on a thread of its own, one after another in the order they
// came, through a sink (the sound device or a WAV file). play() only puts
// the tone in the queue, so the dialogue never waits for sound; while the
// queue is empty the thread sleeps on a condition variable and costs
// nothing. The thread ignores every signal, which the program's own
// thread handles.
//
// The ends are bounded: finish() lets the queue play out for about two
// seconds at most; silence() stops within a fraction of a second. A sink
// stuck in its device beyond that is left behind on its thread (it holds
// its own share of the state), so the program can still end; when the
// process exits the device is closed with it, and the report hears why
// (the sink's unanswered()). A sink that fails is silent from then on:
// later tones are dropped. A player destroyed before finish() is silenced.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "machine/sound/sound_device.h"
#include "machine/sound/sound_sink.h"

namespace splane {

struct PlayerState;

class TonePlayer : public SoundDevice {
 public:
  // report, when given, hears once why the sink failed: on the player's
  // thread, or on the program's when the sink is left behind.
  explicit TonePlayer(std::unique_ptr<SoundSink> sink, std::function<void(const std::string&)> report = {});
  ~TonePlayer() override;
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;

  void play(Tone tone) override;
  // Groups matter only to the bell; a player plays every tone.
  void awaiting_input() override {}
  void finish() override;
  void silence() override;

 private:
  void request_stop();
  // Whether the player has closed its sink within the limit.
  bool wait_ended(std::chrono::milliseconds limit);
  // Joins a player that has ended; leaves one stuck in its device behind.
  void end_thread();

  std::shared_ptr<PlayerState> state_;
  // Taken from the sink before its thread starts, to be said without it.
  std::string unanswered_;
  std::thread thread_;
};

}  // namespace splane
