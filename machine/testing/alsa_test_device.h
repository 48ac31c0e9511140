// An ALSA configuration of the test's own, in place of the system's sound
// card: the system's configuration, then the default device redefined as
// the test asks (usually the file plugin, which writes the raw samples
// to a file and passes them on to the null device, which plays nothing).
// ALSA reads ALSA_CONFIG_PATH at each open, so the setting lasts as long
// as the AlsaTestDevice.
#pragma once

#include <optional>
#include <string>

#include "machine/testing/sound_test_support.h"

namespace splane {

class AlsaTestDevice {
 public:
  // The default device captured into capture_path().
  AlsaTestDevice();
  // The default device defined by this configuration text.
  explicit AlsaTestDevice(const std::string& default_device);
  ~AlsaTestDevice();
  AlsaTestDevice(const AlsaTestDevice&) = delete;
  AlsaTestDevice& operator=(const AlsaTestDevice&) = delete;

  std::string capture_path() const { return dir_.file("capture.raw"); }
  const ScratchFolder& dir() const { return dir_; }

 private:
  ScratchFolder dir_;
  std::optional<std::string> saved_;
};

}  // namespace splane
