// The system's sound device through ALSA, by default the device named
// "default", which on a desktop is the sound server's own ALSA plugin. The
// device is opened at the first samples, not before, so a program that
// plays no tone never touches it. Nothing here ever blocks for long: the
// device is driven in non-blocking mode with bounded waits, and one that
// stops taking samples, vanishes or refuses to open fails the sink, which
// is silent from then on. ALSA's own messages are kept off the terminal.
// The ALSA library itself is loaded at that first open, from the file
// named `library`; one that does not load fails the sink like a device
// that does not open.
#pragma once

#include <memory>
#include <string>

#include "machine/sound/sound_sink.h"

namespace splane {

// The system's ALSA library, by its file name.
inline constexpr const char* kAlsaLibrary = "libasound.so.2";

std::unique_ptr<SoundSink> alsa_sink(std::string device = "default", std::string library = kAlsaLibrary);

}  // namespace splane
