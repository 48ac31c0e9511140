#include "machine/sound/sound_device.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ostream>

#include "machine/model/visible_text.h"
#include "machine/sound/alsa_sink.h"
#include "machine/sound/sound_places.h"
#include "machine/sound/tone_player.h"
#include "machine/sound/wav_sink.h"

namespace splane {
namespace {

// The terminal's bell, once for each group of tones: its own sound
// stands for the whole group.
class BellDevice : public SoundDevice {
 public:
  explicit BellDevice(int fd) : fd_(fd) {}

  void play(Tone /*tone*/) override {
    if (rung_) return;
    rung_ = true;
    const char bell = '\a';
    while (::write(fd_, &bell, 1) < 0 && errno == EINTR) {
    }
  }
  void awaiting_input() override { rung_ = false; }
  // The bell has nothing queued and nothing to close.
  void finish() override {}
  void silence() override {}

 private:
  int fd_;
  bool rung_ = false;
};

std::unique_ptr<SoundDevice> open_wav(const std::string& prefix, const std::string& path, std::ostream& errors) {
  std::string why;
  std::unique_ptr<WavSink> sink = WavSink::create(path, why);
  if (!sink) {
    errors << prefix << "cannot write " << visible_text(path) << ": " << why << std::endl;
    return nullptr;
  }
  return std::make_unique<TonePlayer>(std::move(sink),
                                      [&errors, prefix, shown = visible_text(path)](const std::string& failure) {
                                        errors << prefix << shown << ": writing stopped: " << failure << std::endl;
                                      });
}

// A name ending in .wav in any case (x.WAV as a file manager may name it),
// with a name before it.
bool ends_with_wav(std::string_view text) {
  constexpr std::string_view kWav = ".wav";
  if (text.size() <= kWav.size()) return false;
  const std::string_view end = text.substr(text.size() - kWav.size());
  for (size_t i = 0; i < kWav.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(end[i])) != kWav[i]) return false;
  }
  return true;
}

}  // namespace

SoundSetting parse_sound_setting(std::string_view text) {
  if (text.empty() || text == "auto") return {SoundChoice::automatic, {}};
  if (text == "on") return {SoundChoice::on, {}};
  if (text == "off") return {SoundChoice::off, {}};
  if (text == "bell") return {SoundChoice::bell, {}};
  if (ends_with_wav(text)) return {SoundChoice::wav_file, std::string(text)};
  return {SoundChoice::unknown, {}};
}

std::unique_ptr<SoundDevice> open_sound(std::string_view program, std::string_view setting_text, bool on_terminal,
                                        int bell_fd, std::ostream& errors) {
  const std::string prefix = std::string(program) + ": ";
  SoundSetting setting = parse_sound_setting(setting_text);
  if (setting.choice == SoundChoice::unknown) {
    errors << prefix << "SPLANE_SOUND=" << visible_text(setting_text)
           << " is not auto, on, off, bell or a file name ending in .wav; taken as auto" << std::endl;
    setting.choice = SoundChoice::automatic;
  }
  switch (setting.choice) {
    case SoundChoice::automatic:
      // Where nothing could play a tone, neither the player nor ALSA is
      // started; "on" tries all the same, and says what went wrong.
      if (!on_terminal || !sound_may_play(SoundPlaces::of_this_process())) return nullptr;
      return std::make_unique<TonePlayer>(alsa_sink());
    case SoundChoice::on:
      return std::make_unique<TonePlayer>(alsa_sink(), [&errors, prefix](const std::string& failure) {
        errors << prefix << "no sound: " << failure << std::endl;
      });
    case SoundChoice::bell:
      // Through a pipe a bell would only be a stray byte in the transcript.
      if (!on_terminal) return nullptr;
      return std::make_unique<BellDevice>(bell_fd);
    case SoundChoice::wav_file: return open_wav(prefix, setting.path, errors);
    case SoundChoice::off:
    case SoundChoice::unknown: break;
  }
  return nullptr;
}

}  // namespace splane
