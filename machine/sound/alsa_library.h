// The ALSA library, loaded when the sound device is first opened rather
// than linked: most runs (through a pipe, or with the sound off) play no
// tone, and a linked library's pages would be mapped in every one of
// them. The functions the sink calls are looked up once into a table.
#pragma once

#include <cstdarg>
#include <optional>
#include <string>

// The header declares the thread's own error handler after the end of its
// C linkage block; read it inside one of ours, ahead of the rest.
extern "C" {
#include <alsa/error.h>
}
#include <alsa/asoundlib.h>

namespace splane {

struct AlsaLibrary {
  decltype(&snd_lib_error_set_local) lib_error_set_local = nullptr;
  decltype(&snd_strerror) strerror = nullptr;
  decltype(&snd_pcm_open) pcm_open = nullptr;
  decltype(&snd_pcm_close) pcm_close = nullptr;
  decltype(&snd_pcm_set_params) pcm_set_params = nullptr;
  decltype(&snd_pcm_get_params) pcm_get_params = nullptr;
  decltype(&snd_pcm_sw_params_malloc) pcm_sw_params_malloc = nullptr;
  decltype(&snd_pcm_sw_params_free) pcm_sw_params_free = nullptr;
  decltype(&snd_pcm_sw_params_current) pcm_sw_params_current = nullptr;
  decltype(&snd_pcm_sw_params_set_start_threshold) pcm_sw_params_set_start_threshold = nullptr;
  decltype(&snd_pcm_sw_params) pcm_sw_params = nullptr;
  decltype(&snd_pcm_writei) pcm_writei = nullptr;
  decltype(&snd_pcm_wait) pcm_wait = nullptr;
  decltype(&snd_pcm_prepare) pcm_prepare = nullptr;
  decltype(&snd_pcm_resume) pcm_resume = nullptr;
  decltype(&snd_pcm_drop) pcm_drop = nullptr;
  decltype(&snd_pcm_start) pcm_start = nullptr;
  decltype(&snd_pcm_state) pcm_state = nullptr;
  decltype(&snd_pcm_delay) pcm_delay = nullptr;
};

// The library of this name with every function of the table, or nothing
// and in `why` what was wrong: it did not load, or lacks a function. A
// library once loaded stays loaded for the rest of the process, since
// ALSA loads plugins and keeps configuration of its own behind it.
std::optional<AlsaLibrary> load_alsa_library(const std::string& name, std::string& why);

}  // namespace splane
