/*
 * Judges from environment variables and from which files exist whether playing is worth a try,
 * without opening a device or socket. of_this_process() takes a snapshot of the environment;
 * sound_may_play() then looks only at that snapshot and the file system, so a caller can hand it
 * other places. The scan of the device folder comes last, after the single lookups.
 */
#include "machine/sound/sound_places.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace splane {
namespace {

// Empty counts as unset: an empty path joined with ".asoundrc" would be looked up in the current
// directory.
std::optional<std::filesystem::path> directory_setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

bool is_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

bool is_there(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// A card's playback devices are pcmC<card>D<device>p.
bool has_playback_device(const std::filesystem::path& devices) {
  std::error_code error;
  // A missing or unreadable folder sets error and ends the loop without a throw, so the answer is
  // false.
  for (std::filesystem::directory_iterator entry(devices, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with('p')) return true;
  }
  return false;
}

}  // namespace

SoundPlaces SoundPlaces::of_this_process() {
  SoundPlaces places;
  places.home = directory_setting("HOME");
  places.runtime_directory = directory_setting("XDG_RUNTIME_DIR");
  places.configured_by_environment = is_set("ALSA_CONFIG_PATH") || is_set("PULSE_SERVER") || is_set("PIPEWIRE_REMOTE");
  return places;
}

bool sound_may_play(const SoundPlaces& places) {
  if (places.configured_by_environment || is_there(places.system_config)) return true;
  if (places.home && is_there(*places.home / ".asoundrc")) return true;
  if (places.runtime_directory && (is_there(*places.runtime_directory / "pulse" / "native") ||
                                   is_there(*places.runtime_directory / "pipewire-0"))) {
    return true;
  }
  return has_playback_device(places.devices);
}

}  // namespace splane
