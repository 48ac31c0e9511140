/*
 * Runs sound_may_play() on a temporary folder tree, so that the host's own sound card, servers and
 * settings cannot sway the result. Each case starts from a fresh FakeSystem, lets its make
 * function add a file or alter the places, and compares the answer with the expected one.
 */
#include "machine/sound/sound_places.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>

namespace splane {
namespace {

// A system's places in a folder of their own, all empty at first.
class FakeSystem {
 public:
  // Both default paths are replaced too, since they name the real /dev/snd and /etc/asound.conf.
  FakeSystem() {
    std::string pattern = (std::filesystem::temp_directory_path() / "splane-sound-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's, so pattern must be writable and holds the
    // real folder afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    for (const char* folder : {"dev/snd", "etc", "home", "run"}) std::filesystem::create_directories(root_ / folder);
    places.devices = root_ / "dev/snd";
    places.system_config = root_ / "etc/asound.conf";
    places.home = root_ / "home";
    places.runtime_directory = root_ / "run";
  }
  ~FakeSystem() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would share root_, and whichever was destroyed first would delete the other's folder.
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  void make(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream creates an empty file and closes it at once. That is enough to stand for
    // a device or socket, as only names and existence are looked at.
    std::ofstream{file};
  }

  SoundPlaces places;

 private:
  std::filesystem::path root_;
};

TEST(SoundPlaces, ATonePlaysWhereACardAServerOrAConfigurationIsThere) {
  const struct {
    const char* name;
    std::function<void(FakeSystem&)> make;
    bool plays;
  } cases[] = {
      {"nothing there", [](FakeSystem&) {}, false},
      {"a card that only records", [](FakeSystem& s) { s.make(s.places.devices / "pcmC0D0c"); }, false},
      {"the control of a card", [](FakeSystem& s) { s.make(s.places.devices / "controlC0"); }, false},
      {"a card's playback device", [](FakeSystem& s) { s.make(s.places.devices / "pcmC1D3p"); }, true},
      {"the system's configuration", [](FakeSystem& s) { s.make(s.places.system_config); }, true},
      {"the user's configuration", [](FakeSystem& s) { s.make(*s.places.home / ".asoundrc"); }, true},
      {"a PulseAudio server", [](FakeSystem& s) { s.make(*s.places.runtime_directory / "pulse/native"); }, true},
      {"a PipeWire server", [](FakeSystem& s) { s.make(*s.places.runtime_directory / "pipewire-0"); }, true},
      {"a server or a configuration named in the environment",
       [](FakeSystem& s) { s.places.configured_by_environment = true; }, true},
      {"no home, no runtime folder, no device folder",
       [](FakeSystem& s) {
         // Empty optionals must be skipped and a folder that cannot be listed must count as no
         // device, not throw.
         s.places.home.reset();
         s.places.runtime_directory.reset();
         s.places.devices = s.places.devices / "missing";
       },
       false},
  };
  for (const auto& c : cases) {
    FakeSystem system;
    c.make(system);
    EXPECT_EQ(sound_may_play(system.places), c.plays) << c.name;
  }
}

}  // namespace
}  // namespace splane
