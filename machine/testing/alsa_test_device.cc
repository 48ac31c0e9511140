/*
 * Swaps ALSA_CONFIG_PATH for a configuration written into the scratch folder and puts the earlier
 * value back on destruction; the variable is process-wide, so overlapping devices must be
 * destroyed in reverse order.
 */
#include "machine/testing/alsa_test_device.h"

#include <alsa/asoundlib.h>
#include <stdlib.h>

#include <fstream>

namespace splane {

AlsaTestDevice::AlsaTestDevice()
    : AlsaTestDevice(
          "pcm.!default {\n"
          "  type file\n"
          "  slave.pcm \"null\"\n"
          "  format \"raw\"\n"
          "  file \"CAPTURE\"\n"
          "}\n") {}

AlsaTestDevice::AlsaTestDevice(const std::string& default_device) {
  std::string text = default_device;
  const std::string marker = "CAPTURE";
  if (const std::size_t at = text.find(marker); at != std::string::npos) {
    text.replace(at, marker.size(), capture_path());
  }
  const std::string config = dir_.file("asound.conf");
  // The temporary stream closes here, so the file is complete before the variable names it.
  std::ofstream(config) << "<" << snd_config_topdir() << "/alsa.conf>\n" << text;
  // Copied before setenv, which may invalidate the pointer getenv returned.
  if (const char* previous = std::getenv("ALSA_CONFIG_PATH")) saved_ = previous;
  ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
}

AlsaTestDevice::~AlsaTestDevice() {
  if (saved_) {
    ::setenv("ALSA_CONFIG_PATH", saved_->c_str(), 1);
  } else {
    ::unsetenv("ALSA_CONFIG_PATH");
  }
}

}  // namespace splane
