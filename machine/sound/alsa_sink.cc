#include "machine/sound/alsa_sink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <thread>

#include <optional>

#include "machine/sound/alsa_library.h"
#include "machine/sound/tone_wave.h"

namespace splane {
namespace {

using Clock = std::chrono::steady_clock;

// How far ahead of the ear the device's buffer runs: short enough that a
// stop is heard at once, long enough to ride over a busy moment.
constexpr unsigned kLatencyMicroseconds = 100'000;
// The longest single wait for room in the buffer; a stop is noticed
// within it.
constexpr int kWaitMilliseconds = 50;
// A device that takes no sample for this long has stopped for good.
constexpr auto kStallLimit = std::chrono::seconds(1);

// ALSA reports its troubles on standard error, which is the user's
// terminal; the sink says what it needs to in its own failure().
void keep_quiet(const char*, int, const char*, int, const char*, va_list) {}

class AlsaSink : public SoundSink {
 public:
  AlsaSink(std::string device, std::string library) : device_(std::move(device)), library_(std::move(library)) {}
  ~AlsaSink() override {
    if (pcm_ != nullptr) alsa_->pcm_close(pcm_);
  }
  AlsaSink(const AlsaSink&) = delete;
  AlsaSink& operator=(const AlsaSink&) = delete;

  bool write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) override;
  void idle() override;
  void drain(const std::atomic<bool>& stop) override;
  void drop() override {
    if (pcm_ != nullptr) alsa_->pcm_drop(pcm_);
  }
  std::string failure() const override { return failure_; }
  // An open that never returns is the usual case: a sound server that
  // does not answer, a plugin writing into a FIFO no one reads.
  std::string unanswered() const override { return "the sound device \"" + device_ + "\" did not answer in time"; }

 private:
  bool open();
  bool start_playing_at_once();
  bool recover(int error);
  std::string alsa_error(int error) const { return alsa_->strerror(error); }
  bool fail(std::string why) {
    failure_ = std::move(why);
    return false;
  }

  std::string device_;
  std::string library_;
  // Loaded at the first open; the device is open only once it is.
  std::optional<AlsaLibrary> alsa_;
  snd_pcm_t* pcm_ = nullptr;
  std::string failure_;
};

bool AlsaSink::open() {
  std::string why;
  alsa_ = load_alsa_library(library_, why);
  if (!alsa_) return fail(why);
  alsa_->lib_error_set_local(keep_quiet);
  const int opened = alsa_->pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (opened < 0) {
    pcm_ = nullptr;
    return fail("the sound device \"" + device_ + "\" did not open: " + alsa_error(opened));
  }
  // Resampled by ALSA where the device runs at another rate.
  const int set = alsa_->pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                                        kLatencyMicroseconds);
  if (set < 0) return fail("the sound device \"" + device_ + "\" does not play 16-bit mono: " + alsa_error(set));
  if (!start_playing_at_once()) return fail("the sound device \"" + device_ + "\" could not be set up");
  return true;
}

// By default playback starts only once the whole buffer is full, which a
// tone shorter than the buffer never does; one period is enough.
bool AlsaSink::start_playing_at_once() {
  snd_pcm_uframes_t buffer = 0;
  snd_pcm_uframes_t period = 0;
  if (alsa_->pcm_get_params(pcm_, &buffer, &period) < 0) return false;
  snd_pcm_sw_params_t* params = nullptr;
  if (alsa_->pcm_sw_params_malloc(&params) < 0) return false;
  const bool done = alsa_->pcm_sw_params_current(pcm_, params) >= 0 &&
                    alsa_->pcm_sw_params_set_start_threshold(pcm_, params, period) >= 0 &&
                    alsa_->pcm_sw_params(pcm_, params) >= 0;
  alsa_->pcm_sw_params_free(params);
  return done;
}

bool AlsaSink::write(std::span<const std::int16_t> samples, const std::atomic<bool>& stop) {
  if (!failure_.empty()) return false;
  if (pcm_ == nullptr && !open()) return false;
  std::size_t done = 0;
  Clock::time_point last_taken = Clock::now();
  while (done < samples.size() && !stop) {
    const snd_pcm_sframes_t taken = alsa_->pcm_writei(pcm_, samples.data() + done, samples.size() - done);
    if (taken > 0) {
      done += static_cast<std::size_t>(taken);
      last_taken = Clock::now();
      continue;
    }
    // A device that stays full, suspended or in trouble this long is
    // given up, whatever it says.
    if (Clock::now() - last_taken > kStallLimit) return fail("the sound device stopped taking sound");
    if (taken != -EAGAIN && taken != 0) {
      if (!recover(static_cast<int>(taken))) return false;
      continue;
    }
    const int waited = alsa_->pcm_wait(pcm_, kWaitMilliseconds);
    if (waited < 0 && !recover(waited)) return false;
  }
  return true;
}

// An underrun (nothing was queued for a while) is the normal state
// between groups of tones; a suspended device is resumed when it can be.
// Anything else (the device unplugged, its server gone) is the end.
bool AlsaSink::recover(int error) {
  if (error == -EINTR) return true;
  if (error == -EPIPE && alsa_->pcm_prepare(pcm_) >= 0) return true;
  if (error == -ESTRPIPE) {
    const int resumed = alsa_->pcm_resume(pcm_);
    if (resumed == -EAGAIN) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMilliseconds));
      return true;
    }
    if (resumed >= 0 || alsa_->pcm_prepare(pcm_) >= 0) return true;
  }
  return fail("the sound device failed: " + alsa_error(error));
}

void AlsaSink::idle() {
  if (pcm_ == nullptr || alsa_->pcm_state(pcm_) != SND_PCM_STATE_PREPARED) return;
  snd_pcm_sframes_t queued = 0;
  if (alsa_->pcm_delay(pcm_, &queued) >= 0 && queued > 0) alsa_->pcm_start(pcm_);
}

void AlsaSink::drain(const std::atomic<bool>& stop) {
  if (pcm_ == nullptr) return;
  idle();
  while (!stop && alsa_->pcm_state(pcm_) == SND_PCM_STATE_RUNNING) {
    snd_pcm_sframes_t queued = 0;
    if (alsa_->pcm_delay(pcm_, &queued) < 0 || queued <= 0) return;
    const auto left = std::chrono::milliseconds(1 + 1000 * queued / kSampleRate);
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(kWaitMilliseconds)));
  }
}

}  // namespace

std::unique_ptr<SoundSink> alsa_sink(std::string device, std::string library) {
  return std::make_unique<AlsaSink>(std::move(device), std::move(library));
}

}  // namespace splane
