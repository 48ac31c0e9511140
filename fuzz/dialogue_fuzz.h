// A program's whole dialogue in-process on fuzzed input, shared by the
// per-program fuzz targets. The input is finite, so every run must end,
// with status 0 or 1, and no control character may reach the screen. Runs
// happen in a scratch folder, and where a program opens files by name the
// path separator is taken out of its input, so no run writes elsewhere.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/testing/scripted_session.h"
#include "machine/testing/scratch_folder.h"

namespace splane {

// The scratch folder is the working directory until the fuzzer exits, and
// goes with the fuzzer's other static objects then.
inline void enter_scratch_folder(const char* program) {
  static const ScratchFolder scratch("splane-fuzz-" + std::string(program));
  if (chdir(scratch.path().c_str()) != 0) std::abort();
}

enum class FileNames { none, kept_in_folder };

inline void fuzz_dialogue(Program program, const std::uint8_t* data, size_t size, FileNames names) {
  std::string input(reinterpret_cast<const char*>(data), size);
  if (names == FileNames::kept_in_folder) std::replace(input.begin(), input.end(), '/', '_');
  ScriptedSession session(input);
  const int status = session.run(program);
  if (status != 0 && status != 1) std::abort();
  for (unsigned char c : session.transcript()) {
    if ((c < 0x20 && c != '\n' && c != '\f') || c == 0x7F) std::abort();
  }
}

}  // namespace splane
