#include "machine/sound/tone_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "machine/testing/sound_test_support.h"

namespace splane {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What a fake device was given and how it behaves; shared with the sink,
// which may outlive the player on a thread left behind.
struct FakeDevice {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::int16_t> samples;
  int writes = 0;
  bool dropped = false;
  bool closed = false;
  // The device holds a write after this many have passed, until the gate
  // opens, or (if it heeds stops) until the player stops.
  int writes_before_gate = -1;
  bool gate_open = false;
  bool heeds_stop = true;
  // The end of playing never comes; only a stop ends it.
  bool drain_hangs = false;
  // The device vanishes at this write.
  int fails_at_write = -1;

  void open_gate() {
    const std::lock_guard lock(mutex);
    gate_open = true;
    changed.notify_all();
  }
  // Waits, boundedly, until the predicate holds.
  template <class Predicate>
  bool wait_until(Predicate holds) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return holds(*this); });
  }
};

class FakeSink : public SoundSink {
 public:
  explicit FakeSink(std::shared_ptr<FakeDevice> device) : device_(std::move(device)) {}
  ~FakeSink() override {
    const std::lock_guard lock(device_->mutex);
    device_->closed = true;
    device_->changed.notify_all();
  }

  bool write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) override {
    std::unique_lock lock(device_->mutex);
    FakeDevice& d = *device_;
    ++d.writes;
    d.changed.notify_all();
    if (d.writes == d.fails_at_write) return false;
    if (d.writes_before_gate >= 0 && d.writes > d.writes_before_gate) {
      // The stop flag has no condition variable of its own to wake us.
      while (!d.gate_open && !(d.heeds_stop && stop)) d.changed.wait_for(lock, 2ms);
      if (!d.gate_open) return true;
    }
    d.samples.insert(d.samples.end(), samples.begin(), samples.end());
    return true;
  }
  void drain(const std::atomic<bool>& stop) override {
    std::unique_lock lock(device_->mutex);
    while (device_->drain_hangs && !stop) device_->changed.wait_for(lock, 2ms);
  }
  void drop() override {
    const std::lock_guard lock(device_->mutex);
    device_->dropped = true;
  }
  std::string failure() const override { return "the device went away"; }

 private:
  std::shared_ptr<FakeDevice> device_;
};

std::unique_ptr<TonePlayer> player_on(const std::shared_ptr<FakeDevice>& device, std::vector<std::string>* reports) {
  std::function<void(const std::string&)> report;
  if (reports != nullptr) report = [reports](const std::string& why) { reports->push_back(why); };
  return std::make_unique<TonePlayer>(std::make_unique<FakeSink>(device), report);
}

// play() only queues: with the player held in the device's first write,
// the rest of a session's tones go into the queue at once. 50 ms is a
// bound on a wait for the device, far above what queueing takes.
TEST(TonePlayer, PlayReturnsAtOnceWhileTheDeviceIsStuck) {
  const auto device = std::make_shared<FakeDevice>();
  device->writes_before_gate = 0;
  device->heeds_stop = false;
  const std::unique_ptr<TonePlayer> player = player_on(device, nullptr);
  player->play(session_tones().front());
  ASSERT_TRUE(device->wait_until([](const FakeDevice& d) { return d.writes == 1; }));
  Clock::duration longest{};
  for (std::size_t i = 1; i < session_tones().size(); ++i) {
    const Clock::time_point before = Clock::now();
    player->play(session_tones()[i]);
    longest = std::max(longest, Clock::now() - before);
  }
  EXPECT_LT(longest, 50ms);

  device->open_gate();
  player->finish();
  const std::lock_guard lock(device->mutex);
  EXPECT_TRUE(device->closed);
  EXPECT_FALSE(device->dropped);
  EXPECT_EQ(device->samples.size(), frames_of(session_tones()));
  expect_heard(hear_tones(device->samples), session_tones());
}

// Whichever way a device hangs, finish() gives up after about two seconds
// and silences it, and the program goes on to its end.
TEST(TonePlayer, FinishIsBoundedWhenTheDeviceNeverLetsGo) {
  const struct {
    const char* name;
    bool stuck_in_write;
    bool heeds_stop;
  } cases[] = {
      {"writing, ignoring the stop", true, false},
      {"writing, heeding the stop", true, true},
      {"playing out the end", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto device = std::make_shared<FakeDevice>();
    device->writes_before_gate = c.stuck_in_write ? 2 : -1;
    device->heeds_stop = c.heeds_stop;
    device->drain_hangs = !c.stuck_in_write;
    auto player = player_on(device, nullptr);
    for (const Tone& tone : session_tones()) player->play(tone);

    const Clock::time_point before = Clock::now();
    player->finish();
    player.reset();
    const Clock::duration took = Clock::now() - before;
    EXPECT_GT(took, 1s);
    EXPECT_LT(took, 5s);

    // A device that lets go at last is then closed by the player's thread.
    device->open_gate();
    EXPECT_TRUE(device->wait_until([](const FakeDevice& d) { return d.closed; }));
    const std::lock_guard lock(device->mutex);
    EXPECT_TRUE(device->dropped);
    if (c.stuck_in_write) {
      EXPECT_LT(device->samples.size(), frames_of(session_tones()));
    }
  }
}

TEST(TonePlayer, SilenceStopsWithinTheBlockBeingPlayed) {
  const auto device = std::make_shared<FakeDevice>();
  device->writes_before_gate = 3;
  const std::unique_ptr<TonePlayer> player = player_on(device, nullptr);
  for (const Tone& tone : session_tones()) player->play(tone);
  ASSERT_TRUE(device->wait_until([](const FakeDevice& d) { return d.writes == 4; }));

  player->silence();
  std::unique_lock lock(device->mutex);
  EXPECT_TRUE(device->closed);
  EXPECT_TRUE(device->dropped);
  EXPECT_EQ(device->writes, 4);
  EXPECT_EQ(device->samples.size(), 3u * 960u);
  lock.unlock();

  // Tones after the stop are not played.
  player->play({400, 7});
  player->finish();
  lock.lock();
  EXPECT_EQ(device->writes, 4);
}

// A device that vanishes mid-run: the tones after it are dropped, the
// reason is reported once, and the program's end comes without waiting.
TEST(TonePlayer, DeviceThatVanishesLeavesSilence) {
  const auto device = std::make_shared<FakeDevice>();
  device->fails_at_write = 5;
  std::vector<std::string> reports;
  const std::unique_ptr<TonePlayer> player = player_on(device, &reports);
  for (const Tone& tone : session_tones()) player->play(tone);
  ASSERT_TRUE(device->wait_until([](const FakeDevice& d) { return d.closed; }));
  player->play({400, 7});

  const Clock::time_point before = Clock::now();
  player->finish();
  EXPECT_LT(Clock::now() - before, 1s);
  EXPECT_EQ(reports, std::vector<std::string>{"the device went away"});
  const std::lock_guard lock(device->mutex);
  EXPECT_EQ(device->writes, 5);
  EXPECT_EQ(device->samples.size(), 4u * 960u);
}

// A program that ends right after its last tones still sounds them all.
TEST(TonePlayer, FinishPlaysOutWhatIsQueued) {
  const auto device = std::make_shared<FakeDevice>();
  const std::unique_ptr<TonePlayer> player = player_on(device, nullptr);
  const std::vector<Tone> last = {{400, 7}, {450, 7}, {400, 8}};
  for (const Tone& tone : last) player->play(tone);
  player->finish();
  const std::lock_guard lock(device->mutex);
  EXPECT_TRUE(device->closed);
  EXPECT_FALSE(device->dropped);
  expect_heard(hear_tones(device->samples), last);
}

}  // namespace
}  // namespace splane
