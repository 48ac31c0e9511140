// Whether the system's sound, through ALSA, can reach anything that plays:
// a sound card's playback device, a sound server's socket, or an ALSA
// configuration of the user's or the system's own, which may name any
// other device. Where none is there (a server, a container, a machine
// reached over SSH) no tone can be heard, and loading the ALSA library and
// its configuration would only cost the run about a megabyte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace splane {

// Where ALSA and the sound servers' clients look.
struct SoundPlaces {
  std::filesystem::path devices = "/dev/snd";  // pcmC0D0p, ... for each card
  std::filesystem::path system_config = "/etc/asound.conf";
  std::optional<std::filesystem::path> home;               // ~/.asoundrc
  std::optional<std::filesystem::path> runtime_directory;  // pulse/native, pipewire-0
  bool configured_by_environment = false;                  // ALSA_CONFIG_PATH, PULSE_SERVER, PIPEWIRE_REMOTE

  // This process's: HOME, XDG_RUNTIME_DIR and the variables above.
  static SoundPlaces of_this_process();
};

bool sound_may_play(const SoundPlaces& places);

}  // namespace splane
