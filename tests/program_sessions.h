// What the tests of the programs as a user gets them share: the version the
// project gives them, and one short scripted session of each with a line of
// its transcript that shows it ran through.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/program_pipe.h"

namespace splane {

// The version in the project() of the top CMakeLists.txt, found through
// SPLANE_SOURCE.
std::string project_version();

struct SampleSession {
  std::string program;
  std::string script;
  std::string shows;  // a piece of the transcript
};

std::vector<SampleSession> sample_sessions();

// Runs each sample session with the programs in `bin`, in `folder` (with
// the data file colpick reads), and reports what went wrong, or nothing.
std::string run_sample_sessions(const std::filesystem::path& bin, const std::filesystem::path& folder);

}  // namespace splane
