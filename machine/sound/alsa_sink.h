// The system's sound device through ALSA, by default the device named
// "default", which on a desktop is the sound server's own ALSA plugin. The
// device is opened at the first samples, not before, so a program that
// plays no tone never touches it. Nothing here ever blocks for long: the
// device is driven in non-blocking mode with bounded waits, and one that
// stops taking samples, vanishes or refuses to open fails the sink, which
// is silent from then on. ALSA's own messages are kept off the terminal.
#pragma once

#include <memory>
#include <string>

#include "machine/sound/sound_sink.h"

namespace splane {

std::unique_ptr<SoundSink> alsa_sink(std::string device = "default");

}  // namespace splane
