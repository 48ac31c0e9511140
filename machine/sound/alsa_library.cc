/*
 * Opens a shared library with dlopen and copies the address of each function into the matching
 * slot of an AlsaLibrary table. The caller gets the table only when every slot is filled;
 * otherwise it gets nothing, and `why` holds the reason.
 */
#include "machine/sound/alsa_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace splane {

std::optional<AlsaLibrary> load_alsa_library(const std::string& name, std::string& why) {
  // RTLD_NOW resolves the library's own undefined symbols here, so a broken library fails at this
  // point and not in a later call.
  void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror() may return null, and appending a null char pointer to a string is undefined.
    const char* error = ::dlerror();
    why = "the sound library \"" + name + "\" did not load: " + (error != nullptr ? error : "unknown error");
    return std::nullopt;
  }
  // One function into its slot; false, with the reason, if the library
  // lacks it.
  const auto look_up = [&](const char* symbol, auto& slot) {
    void* found = ::dlsym(library, symbol);
    if (found == nullptr) {
      why = "the sound library \"" + name + "\" lacks " + symbol;
      return false;
    }
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(found);
    return true;
  };
  AlsaLibrary alsa;
  // The && chain stops at the first missing symbol, so `why` names that one: libm.so.6 is reported
  // as lacking snd_lib_error_set_local.
  const bool complete =
      look_up("snd_lib_error_set_local", alsa.lib_error_set_local) && look_up("snd_strerror", alsa.strerror) &&
      look_up("snd_pcm_open", alsa.pcm_open) && look_up("snd_pcm_close", alsa.pcm_close) &&
      look_up("snd_pcm_set_params", alsa.pcm_set_params) && look_up("snd_pcm_get_params", alsa.pcm_get_params) &&
      look_up("snd_pcm_sw_params_malloc", alsa.pcm_sw_params_malloc) &&
      look_up("snd_pcm_sw_params_free", alsa.pcm_sw_params_free) &&
      look_up("snd_pcm_sw_params_current", alsa.pcm_sw_params_current) &&
      look_up("snd_pcm_sw_params_set_start_threshold", alsa.pcm_sw_params_set_start_threshold) &&
      look_up("snd_pcm_sw_params", alsa.pcm_sw_params) && look_up("snd_pcm_writei", alsa.pcm_writei) &&
      look_up("snd_pcm_wait", alsa.pcm_wait) && look_up("snd_pcm_prepare", alsa.pcm_prepare) &&
      look_up("snd_pcm_resume", alsa.pcm_resume) && look_up("snd_pcm_drop", alsa.pcm_drop) &&
      look_up("snd_pcm_start", alsa.pcm_start) && look_up("snd_pcm_state", alsa.pcm_state) &&
      look_up("snd_pcm_delay", alsa.pcm_delay);
  if (!complete) {
    ::dlclose(library);
    return std::nullopt;
  }
  return alsa;
}

}  // namespace splane
