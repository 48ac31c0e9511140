// The speaker as the machine drives it: tones to sound, and the moments
// the program starts to wait for input (a group of tones is what a program
// plays between two such waits). open_sound() makes the device that the
// SPLANE_SOUND setting asks for.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "machine/model/speaker.h"

namespace splane {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Returns at once; the tones sound one after another in this order.
  virtual void play(Tone tone) = 0;
  // The program now waits for input: the tones since the last wait were
  // one group.
  virtual void awaiting_input() = 0;
  // A normal end: the tones still queued sound out, within about two
  // seconds, and the device is closed.
  virtual void finish() = 0;
  // A stop (Ctrl-C, a failure stop): silent at once, the device closed.
  virtual void silence() = 0;
};

enum class SoundChoice {
  automatic,  // sound when the program runs on a terminal where a tone can be heard
  on,         // sound through pipes too, saying why when there is none
  off,
  bell,      // the terminal's bell once per group of tones
  wav_file,  // every tone into a WAV file
  unknown,
};

struct SoundSetting {
  SoundChoice choice = SoundChoice::automatic;
  std::string path;  // the file, for wav_file
};

// An empty text (the variable unset or empty) is automatic.
SoundSetting parse_sound_setting(std::string_view text);

// The device for the setting (the value of SPLANE_SOUND, empty when unset),
// for the program named (which starts each line it writes on errors),
// or nullptr for silence. on_terminal: the program runs on a terminal.
// bell_fd: where the bell character goes, normally the terminal's output.
// A line goes to errors when the setting is not understood (taken as auto),
// when a WAV file cannot be written, and, with "on" only, when the sound
// device does not open or fails. Those of the device come from the
// player's thread while the dialogue runs, so errors must be a stream that
// may be written from there, such as std::cerr.
std::unique_ptr<SoundDevice> open_sound(std::string_view program, std::string_view setting, bool on_terminal,
                                        int bell_fd, std::ostream& errors);

}  // namespace splane
