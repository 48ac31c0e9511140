#include "machine/sound/tone_player.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <mutex>

#include "machine/sound/tone_wave.h"

namespace splane {

// Shared by the program's thread and the player's, which keeps its own
// share so that it can outlive the TonePlayer when a device will not let
// go of it.
struct PlayerState {
  std::mutex mutex;
  std::condition_variable wake;   // to the player: a tone, the end or a stop
  std::condition_variable ended;  // from the player: it has closed its sink
  std::deque<Tone> queue;
  bool finishing = false;
  bool done = false;
  std::atomic<bool> stop = false;  // set under the mutex, read anywhere
  // Why the sink failed, heard once: from the player's thread when the sink
  // fails, or from the program's when the sink is left behind.
  std::function<void(const std::string&)> report;
  std::atomic<bool> reported = false;
};

namespace {

void report_once(PlayerState& state, const std::string& why) {
  if (state.report && !state.reported.exchange(true)) state.report(why);
}

// 20 ms of sound: a stop is heard within about one block.
constexpr std::size_t kBlockFrames = kSampleRate / 50;
constexpr auto kFinishLimit = std::chrono::milliseconds(1800);
constexpr auto kStopLimit = std::chrono::milliseconds(200);

bool play_tone(SoundSink& sink, Tone tone, const std::atomic<bool>& stop) {
  ToneWave wave(tone);
  std::array<std::int16_t, kBlockFrames> block{};
  while (!stop) {
    const std::size_t count = wave.fill(block);
    if (count == 0) return true;
    if (!sink.write({block.data(), count}, stop)) return false;
  }
  return true;
}

void run_player(PlayerState& state, SoundSink& sink) {
  std::unique_lock lock(state.mutex);
  for (;;) {
    if (state.queue.empty() && !state.finishing && !state.stop) {
      lock.unlock();
      sink.idle();
      lock.lock();
    }
    state.wake.wait(lock, [&] { return state.stop || state.finishing || !state.queue.empty(); });
    if (state.stop) break;
    if (state.queue.empty()) {
      lock.unlock();
      sink.drain(state.stop);
      lock.lock();
      break;
    }
    const Tone tone = state.queue.front();
    state.queue.pop_front();
    lock.unlock();
    if (!play_tone(sink, tone, state.stop)) {
      report_once(state, sink.failure());
      return;
    }
    lock.lock();
  }
  if (state.stop) {
    lock.unlock();
    sink.drop();
  }
}

void player_thread(PlayerState& state, std::unique_ptr<SoundSink> sink) {
  run_player(state, *sink);
  // Closed before the end is announced: closing a device may take a while.
  sink.reset();
  {
    const std::lock_guard lock(state.mutex);
    state.done = true;
    state.queue.clear();
  }
  state.ended.notify_all();
}

}  // namespace

TonePlayer::TonePlayer(std::unique_ptr<SoundSink> sink, std::function<void(const std::string&)> report)
    : state_(std::make_shared<PlayerState>()), unanswered_(sink->unanswered()) {
  state_->report = std::move(report);
  // The thread starts with every signal blocked, so the program's handlers
  // run on the program's thread as they expect.
  sigset_t all{};
  sigset_t previous{};
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  thread_ = std::thread([state = state_, sink = std::move(sink)]() mutable { player_thread(*state, std::move(sink)); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

TonePlayer::~TonePlayer() { silence(); }

void TonePlayer::play(Tone tone) {
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->done || state_->finishing || state_->stop) return;
    state_->queue.push_back(tone);
  }
  state_->wake.notify_one();
}

void TonePlayer::finish() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(state_->mutex);
    state_->finishing = true;
  }
  state_->wake.notify_one();
  if (!wait_ended(kFinishLimit)) {
    request_stop();
    wait_ended(kStopLimit);
  }
  end_thread();
}

void TonePlayer::silence() {
  if (!thread_.joinable()) return;
  request_stop();
  wait_ended(kStopLimit);
  end_thread();
}

void TonePlayer::request_stop() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_one();
}

bool TonePlayer::wait_ended(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  return state_->ended.wait_for(lock, limit, [&] { return state_->done; });
}

void TonePlayer::end_thread() {
  bool done = false;
  {
    const std::lock_guard lock(state_->mutex);
    done = state_->done;
  }
  if (done) {
    thread_.join();
  } else {
    thread_.detach();
    report_once(*state_, unanswered_);
  }
}

}  // namespace splane
